#pragma once
/// One thing an AI unit can do (wait, pursue, attack...): the run-time behaviour its brain plays,
/// and the authored settings that make it.
#include "game/frame/conditions/WaitTimeLogic.h"

#include <memory>

namespace game {

class AIBrain;
class AIInfo;

/// Abstract run-time behaviour, owned by its brain.
class Behaviour {
public:
    explicit Behaviour(AIBrain& context) : _context(&context) {}
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    /// The owning brain's unit information.
    AIInfo* Info() const;

    virtual bool IsAvailable() = 0;
    virtual bool IsPlay() = 0;
    virtual void Prepare() {}
    virtual void Play() = 0;
    virtual void Stop() {}
    virtual void DoUpdate(float delta) = 0;
    virtual void Clear(bool /*onDestroy*/) {}
    virtual bool CanInterupted() const { return true; }
    virtual bool CanInteruptOther() const { return false; }

protected:
    AIBrain* _context;
};

/// Abstract authored settings of one behaviour kind, listed in a unit's data in priority order.
class BehaviourData {
public:
    virtual ~BehaviourData() = default;
    /// A new behaviour of this kind for the brain.
    virtual std::unique_ptr<Behaviour> Create(AIBrain& brain) const = 0;
};

/// Marker of the settings kinds a unit's list may hold.
class IUnitBehaviourData {
public:
    virtual ~IUnitBehaviourData() = default;
};

/// A behaviour whose cooldown the brain advances on every update.
class ICooldownBehaviour {
public:
    virtual ~ICooldownBehaviour() = default;
    virtual WaitTimeLogic& CooldownLogic() = 0;
};

/// What an attack kind tells about itself; nothing in the game asks yet.
class IAttackBehaviour {
public:
    virtual ~IAttackBehaviour() = default;
    /// The same as IsAvailable.
    virtual bool ReadyToUse() = 0;
    virtual bool IsAvailable() = 0;
    /// The AttackRadius stat times the settings' stop-distance multiplier.
    virtual float StartAttackDistance() const = 0;
};

}  // namespace game
