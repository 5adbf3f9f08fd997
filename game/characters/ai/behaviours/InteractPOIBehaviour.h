#pragma once
/// A hide-and-seek survivor working on the interaction object it targets: once within its attack
/// radius it faces the object for InteractTime seconds, then moves on to its next object.
#include "game/characters/ai/Behaviour.h"

#include <string>

namespace game {

class UnitInfo;

namespace AI::Behaviours {
class InteractPOI : public BehaviourData, public IUnitBehaviourData {
public:
    std::string InteractTriggerName;
    float InteractTime = 2.0f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("InteractTriggerName", InteractTriggerName);
        v("InteractTime", InteractTime);
    }
};
}  // namespace AI::Behaviours

class InteractPOIBehaviour final : public Behaviour {
public:
    InteractPOIBehaviour(const AI::Behaviours::InteractPOI& data, AIBrain& brain, UnitInfo& unitInfo);

    /// A Targetable target within the AttackRadius stat of the unit.
    bool IsAvailable() override;
    bool IsPlay() override { return _interactTimer >= 0.0f; }
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;

private:
    AI::Behaviours::InteractPOI _data;
    UnitInfo* _unitInfo;
    float _interactTimer = 0.0f;
};

}  // namespace game
