/*
 * Makes a survivor flee from the monster held in the hide-and-seek shared data. IsAvailable
 * compares the monster's distance with CheckDist; Play sets the trigger, the speed and the timer;
 * DoUpdate counts the timer down and steers the move agent to a newly chosen RetreatPoint. The
 * shared data is held weakly, so it is locked and checked at each use.
 */
#include "game/characters/ai/behaviours/SurvivorRetreatBehaviour.h"

#include "engine/scene/Math.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/frame/Facade.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/hideandseek/Room.h"

namespace game {

namespace {
// Interaction objects this near the survivor are no place to run to.
constexpr float kMinRetreatDistance = 5.0f;
}  // namespace

std::unique_ptr<Behaviour> AI::Behaviours::SurvivorRetreat::Create(AIBrain& brain) const {
    return std::make_unique<SurvivorRetreatBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

// With shared data of another type the cast gives null, the weak pointer stays empty and
// IsAvailable returns false.
SurvivorRetreatBehaviour::SurvivorRetreatBehaviour(const AI::Behaviours::SurvivorRetreat& data,
                                                   AIBrain& brain, UnitInfo& unitInfo)
    : Behaviour(brain),
      _data(data),
      _unitInfo(&unitInfo),
      _sharedData(std::dynamic_pointer_cast<HideAndSeekSharedData>(Facade::SharedData)) {}

bool SurvivorRetreatBehaviour::IsAvailable() {
    const std::shared_ptr<HideAndSeekSharedData> shared = _sharedData.lock();
    const engine::Transform* monster = shared ? shared->monster.Get() : nullptr;
    if (!monster) return false;
    return glm::length(monster->Position() - _unitInfo->GetPosition()) <= _data.CheckDist;
}

void SurvivorRetreatBehaviour::Play() {
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.RetreatTriggerName);
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) agent->SetSpeed(_data.RetreatSpeed);
    _retreatTimer = _data.RetreatTime;
}

void SurvivorRetreatBehaviour::DoUpdate(float delta) {
    // Counted down before the agent check, so the retreat also ends for a unit without a move
    // agent.
    _retreatTimer -= delta;
    AMoveAgent* agent = _unitInfo->MoveAgent();
    if (!agent) return;
    // Chosen anew on each update, since the best object can change as the unit and the monster
    // move.
    agent->SetTargetPosition(RetreatPoint());
    agent->MoveToTargetPosition();
}

glm::vec3 SurvivorRetreatBehaviour::RetreatPoint() const {
    const std::shared_ptr<HideAndSeekSharedData> shared = _sharedData.lock();
    const engine::Transform* monster = shared ? shared->monster.Get() : nullptr;
    Room* room = shared ? shared->RoomProgressData.Room.Get() : nullptr;
    if (!monster || !room) return glm::vec3(0.0f);

    const glm::vec3 own = _unitInfo->GetPosition();
    const glm::vec3 toMonster = monster->Position() - own;
    glm::vec3 best(0.0f);
    // Below any real angle, which lies between 0 and 180, so the first object that is far enough
    // away is accepted.
    float bestAngle = -1.0f;
    for (const auto& ref : room->InteractionObjects()) {
        const InteractionObject* object = ref.Get();
        if (!object) continue;
        const glm::vec3 position = object->GetTransform()->Position();
        if (glm::length(position - own) <= kMinRetreatDistance) continue;
        // With the unit at the origin and the monster at (0, 0, 4), an object at (6, 0, 0) scores
        // 90 and one at (0, 0, -8) scores 180, so the second wins.
        const float angle = engine::Vec3::Angle(position - own, toMonster);
        if (angle > bestAngle) {  // the first of equal angles stays
            bestAngle = angle;
            best = position;
        }
    }
    return best;
}

void SurvivorRetreatBehaviour::Clear(bool onDestroy) {
    if (!onDestroy) BehaviourHelpers::EndRotation(*_unitInfo);
}

}  // namespace game
