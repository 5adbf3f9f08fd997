/*
 * Chases the unit's attack target until it is near enough to stop. Play sets the speed and the run
 * trigger once, DoUpdate keeps sending the target's position to the mover, and Clear halts it.
 * IsPlay is the same test as IsAvailable, so losing the target ends the chase just as reaching it
 * does.
 */
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"

#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/characters/units/Targetable.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::PursuitEnemy::Create(AIBrain& brain) const {
    return std::make_unique<PursuitEnemyBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

PursuitEnemyBehaviour::PursuitEnemyBehaviour(const AI::Behaviours::PursuitEnemy& data, AIBrain& brain,
                                             UnitInfo& unitInfo)
    : Behaviour(brain), _data(data), _unitInfo(&unitInfo) {}

bool PursuitEnemyBehaviour::IsAvailable() {
    // The limit is asked for on every check, so a change in the stop distance takes effect during
    // a chase.
    return BehaviourHelpers::TargetOf(*_unitInfo) &&
           !_unitInfo->IsNearTarget(_unitInfo->GetMinAttackStopDistance());
}

void PursuitEnemyBehaviour::Play() {
    // Clear does not restore the earlier speed, so this value stays on the mover until something
    // else sets it.
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) agent->SetSpeed(_data.Speed);
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.RunTriggerName);
}

void PursuitEnemyBehaviour::DoUpdate(float) {
    const Targetable* target = BehaviourHelpers::TargetOf(*_unitInfo);
    AMoveAgent* agent = _unitInfo->MoveAgent();
    if (!target || !agent) return;
    // The target may move, so its position is sent afresh each time; the mover decides whether
    // that calls for a new path.
    agent->SetTargetPosition(target->GetTransform()->Position());
    agent->MoveToTargetPosition();
}

void PursuitEnemyBehaviour::Clear(bool onDestroy) {
    if (onDestroy) return;
    if (AMoveAgent* agent = _unitInfo->MoveAgent()) agent->StopMove();
}

}  // namespace game
