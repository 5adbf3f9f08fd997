#pragma once
/// Waiting: always available; plays until its wait has run for WaitTime. A wait left before its
/// end and played again goes on from where it was.
#include "game/characters/ai/Behaviour.h"

#include <string>

namespace game {

namespace AI::Behaviours {
class Wait : public BehaviourData, public IUnitBehaviourData {
public:
    std::string TriggerName;
    float WaitTime = 0.5f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("TriggerName", TriggerName);
        v("WaitTime", WaitTime);
    }
};
}  // namespace AI::Behaviours

class WaitBehaviour final : public Behaviour {
public:
    WaitBehaviour(const AI::Behaviours::Wait& data, AIBrain& brain);

    bool IsAvailable() override { return true; }
    bool IsPlay() override { return _waitTimeLogic.IsWait(); }
    void Play() override;
    void DoUpdate(float delta) override { _waitTimeLogic.TryUpdateWait(delta); }

private:
    AI::Behaviours::Wait _data;
    WaitTimeLogic _waitTimeLogic;
};

}  // namespace game
