#pragma once
/// An AI unit's brain: its behaviours in priority order, the one being played, the cooldowns it
/// advances, and the two attack-animation notices it passes on while it runs.
#include "engine/ecs/EcsWorld.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/Behaviour.h"

#include <memory>
#include <vector>

namespace game {

class AIInfo;
class UnitAnimationEventHandler;

class AIBrain {
public:
    AIBrain() = default;
    /// Takes its listeners off the animation event handler, also for a brain never cleared.
    ~AIBrain();
    AIBrain(const AIBrain&) = delete;
    AIBrain& operator=(const AIBrain&) = delete;

    /// Raised when the unit's animation reports the start, and the end, of an attack.
    engine::ListenerList<> OnAttackAnim;
    engine::ListenerList<> OnEndAttackAnim;

    /// Keeps the unit's information, world and handler (none: the brain hears no animation), then
    /// makes one behaviour per settings entry, in order.
    void Init(const std::vector<std::unique_ptr<BehaviourData>>& datas, std::shared_ptr<AIInfo> info,
              const std::shared_ptr<engine::EcsWorld>& world,
              UnitAnimationEventHandler* animationEventHandler);
    /// Starts: listens to the handler, prepares every behaviour and plays the first available one.
    void StartAI();
    /// Advances the running cooldowns; plays afresh when nothing plays (also when nothing was
    /// available before); lets an earlier behaviour that may break in do so; updates the current one.
    void DoUpdate(float deltaTime);
    /// Plays the best available behaviour again; nothing unless started.
    void Restart();
    /// Stops: the current behaviour (kept as current) is cleared and the handler no longer heard.
    void Clear(bool onDestroy);
    bool IsStart() const { return _isStart; }

    /// The handler's "StartAttack" and "EndAttack" notices.
    void OnStartAttack();
    void OnEndAttack();

    AIInfo* Info() const { return _info.get(); }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }
    /// The behaviour being played; none before the first play and while none is available.
    Behaviour* CurrentBehaviour() const { return _currentBehaviour; }
    /// The scene world (damage requests are made in it); none once it is gone.
    engine::EcsWorld* World() const;

private:
    void PlayAI();
    size_t IndexOf(const Behaviour* behaviour) const;
    void Listen();
    void StopListening();

    Behaviour* _currentBehaviour = nullptr;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    std::vector<ICooldownBehaviour*> _cooldownBehaviours;
    std::shared_ptr<AIInfo> _info;
    bool _isStart = false;
    std::weak_ptr<engine::EcsWorld> _world;
    engine::ObjRef<UnitAnimationEventHandler> _animationEventHandler;
    engine::ListenerList<>::Token _startAttackToken = 0;
    engine::ListenerList<>::Token _endAttackToken = 0;
};

}  // namespace game
