#pragma once
/// A hide-and-seek survivor running from the monster: once the monster is within CheckDist it
/// breaks into whatever plays after it in the list and runs for RetreatTime seconds, unbroken,
/// towards the room's interaction object that lies most away from the monster.
#include "game/characters/ai/Behaviour.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace game {

class HideAndSeekSharedData;
class UnitInfo;

namespace AI::Behaviours {
class SurvivorRetreat : public BehaviourData, public IUnitBehaviourData {
public:
    std::string RetreatTriggerName = "Run";
    float RetreatTime = 5.0f;
    float RetreatSpeed = 5.0f;
    float CheckDist = 5.0f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("RetreatTriggerName", RetreatTriggerName);
        v("RetreatTime", RetreatTime);
        v("RetreatSpeed", RetreatSpeed);
        v("CheckDist", CheckDist);
    }
};
}  // namespace AI::Behaviours

class SurvivorRetreatBehaviour final : public Behaviour {
public:
    /// Takes the running scene's hide-and-seek shared data, when that is what it is.
    SurvivorRetreatBehaviour(const AI::Behaviours::SurvivorRetreat& data, AIBrain& brain, UnitInfo& unitInfo);

    /// The monster is within CheckDist; never outside hide-and-seek or without a monster.
    bool IsAvailable() override;
    bool IsPlay() override { return _retreatTimer >= 0.0f; }
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;
    bool CanInterupted() const override { return false; }
    bool CanInteruptOther() const override { return true; }

    /// Among the room's interaction objects more than 5 from the unit, the one whose direction
    /// turns most away from the monster's; the origin when there is none.
    glm::vec3 RetreatPoint() const;

private:
    AI::Behaviours::SurvivorRetreat _data;
    UnitInfo* _unitInfo;
    std::weak_ptr<HideAndSeekSharedData> _sharedData;
    float _retreatTimer = 0.0f;
};

}  // namespace game
