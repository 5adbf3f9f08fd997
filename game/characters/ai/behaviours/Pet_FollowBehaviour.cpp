/*
 * Keeps a pet close to the player. While the distance is at least StopDistance, updates send the
 * player's current position to the mover, after first jumping the pet nearer if it has fallen too
 * far behind. IsPlay repeats the availability test, so coming within StopDistance also ends the
 * run, and Clear then halts the mover.
 */
#include "game/characters/ai/behaviours/Pet_FollowBehaviour.h"

#include "engine/scene/Math.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::Pet_Follow::Create(AIBrain& brain) const {
    return std::make_unique<Pet_FollowBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

Pet_FollowBehaviour::Pet_FollowBehaviour(const AI::Behaviours::Pet_Follow& data, AIBrain& brain,
                                         UnitInfo& unitInfo)
    : Behaviour(brain), _data(data), _unitInfo(&unitInfo) {}

Player* Pet_FollowBehaviour::FindPlayer() {
    // While no player is held, each call searches the scene again; once one is found, the search
    // is skipped until the reference goes empty.
    if (!_player) _player = engine::ObjRef<Player>(engine::Object::FindObjectOfType<Player>());
    return _player.Get();
}

float Pet_FollowBehaviour::DistanceToPlayer(const Player& player) const {
    // Height counts in this distance, unlike in the jump's offset, which is flat.
    return glm::length(_unitInfo->GetPosition() - player.Transform()->Position());
}

bool Pet_FollowBehaviour::IsAvailable() {
    const Player* player = FindPlayer();
    return player && _unitInfo->GetTransform() && DistanceToPlayer(*player) >= _data.StopDistance;
}

void Pet_FollowBehaviour::Play() {
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) agent->SetSpeed(_data.Speed);
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.RunTriggerName);
}

void Pet_FollowBehaviour::DoUpdate(float) {
    const Player* player = FindPlayer();
    engine::Transform* own = _unitInfo->GetTransform();
    if (!player || !own) return;
    const glm::vec3 playerPosition = player->Transform()->Position();
    if (DistanceToPlayer(*player) >= _data.TeleportDistance) {
        glm::vec3 away = own->Position() - playerPosition;
        away.y = 0.0f;
        // With the player at (0, 0, 0), the pet at (30, 0, 0), StopDistance 2 and TeleportDistance
        // 20, the pet lands at (2, 0, 0). It takes the player's height, since the offset has none.
        own->SetPosition(playerPosition + engine::Vec3::Normalized(away) * _data.StopDistance);
    }
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) {
        agent->SetTargetPosition(playerPosition);
        agent->MoveToTargetPosition();
    }
}

void Pet_FollowBehaviour::Clear(bool onDestroy) {
    if (onDestroy) return;
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) agent->StopMove();
}

}  // namespace game
