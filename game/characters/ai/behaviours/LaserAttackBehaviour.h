#pragma once
/// A laser attack: while the unit can attack, it faces its target, aims its beam at the target's
/// aim point (pitched, never turned sideways: the body does that) and damages whatever with a
/// Health the beam hits, first at once and then every DamageCooldown seconds.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/Behaviour.h"
#include "game/combat/melee/Laser.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

class UnitInfo;

namespace AI::Behaviours {
class LaserAttack : public BehaviourData, public IUnitBehaviourData {
public:
    float DamageCooldown = 0.1f;
    std::string AttackTriggerName;
    /// The beam view.
    engine::ObjRef<::game::Laser> Laser;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("DamageCooldown", DamageCooldown);
        v("AttackTriggerName", AttackTriggerName);
        v("Laser", Laser);
    }
};
}  // namespace AI::Behaviours

class LaserAttackBehaviour final : public Behaviour {
public:
    LaserAttackBehaviour(const AI::Behaviours::LaserAttack& data, AIBrain& brain, UnitInfo& unitInfo);

    /// CanAttack; never for settings without a beam (one log line).
    bool IsAvailable() override;
    bool IsPlay() override { return IsAvailable(); }
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;

    /// The last aim: its direction and what it hit.
    glm::vec3 RaycastDirection() const { return _raycastDirection; }
    bool RaycastHitFound() const { return _raycastHitFound; }
    const engine::RaycastHit& RaycastHit() const { return _raycastHit; }

private:
    ::game::Laser* BeamOrLog();
    void Aim(const ::game::Laser& beam, glm::vec3 aimPoint);

    AI::Behaviours::LaserAttack _data;
    UnitInfo* _unitInfo;
    float _damageCooldown = 0.0f;
    glm::vec3 _raycastDirection{0.0f};
    bool _raycastHitFound = false;
    engine::RaycastHit _raycastHit;
    float _damage = 0.0f;
    float _attackRadius = 0.0f;
    bool _loggedNoBeam = false;
};

}  // namespace game
