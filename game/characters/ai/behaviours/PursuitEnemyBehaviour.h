#pragma once
/// Pursuit: while the unit has a target out of its attack radius, it runs to the target's position.
#include "game/characters/ai/Behaviour.h"

#include <string>

namespace game {

class UnitInfo;

namespace AI::Behaviours {
class PursuitEnemy : public BehaviourData, public IUnitBehaviourData {
public:
    std::string RunTriggerName;
    float Speed = 5.0f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("RunTriggerName", RunTriggerName);
        v("Speed", Speed);
    }
};
}  // namespace AI::Behaviours

class PursuitEnemyBehaviour final : public Behaviour {
public:
    PursuitEnemyBehaviour(const AI::Behaviours::PursuitEnemy& data, AIBrain& brain, UnitInfo& unitInfo);

    /// A Targetable target farther than the AttackRadius stat.
    bool IsAvailable() override;
    bool IsPlay() override { return IsAvailable(); }
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;

private:
    AI::Behaviours::PursuitEnemy _data;
    UnitInfo* _unitInfo;
};

}  // namespace game
