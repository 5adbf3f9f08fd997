/*
 * Runs one timed interaction with the unit's target. Play sets off the trigger and the countdown,
 * DoUpdate keeps the unit facing the target while time runs, and the update that takes the timer
 * below zero advances the survivor's InteractIndex. The timer doubles as the playing state: IsPlay
 * holds while it is zero or more.
 */
#include "game/characters/ai/behaviours/InteractPOIBehaviour.h"

#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/behaviours/BehaviourHelpers.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/SurvivorComponent.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::InteractPOI::Create(AIBrain& brain) const {
    return std::make_unique<InteractPOIBehaviour>(*this, brain, BehaviourHelpers::UnitInfoOf(brain));
}

InteractPOIBehaviour::InteractPOIBehaviour(const AI::Behaviours::InteractPOI& data, AIBrain& brain,
                                           UnitInfo& unitInfo)
    : Behaviour(brain), _data(data), _unitInfo(&unitInfo) {}

bool InteractPOIBehaviour::IsAvailable() {
    return BehaviourHelpers::TargetOf(*_unitInfo) && _unitInfo->IsNearTarget(_unitInfo->AttackRadius());
}

void InteractPOIBehaviour::Play() {
    BehaviourHelpers::SetTrigger(*_unitInfo, _data.InteractTriggerName);
    _interactTimer = _data.InteractTime;
}

void InteractPOIBehaviour::DoUpdate(float delta) {
    // Updates after the end stop here, so the index goes up at most once per Play.
    if (_interactTimer < 0.0f) return;
    _interactTimer -= delta;
    BehaviourHelpers::FaceTarget(*_unitInfo, true);
    // Exactly zero still counts as playing: with InteractTime 2 and updates of 0.5 s, the fourth
    // reaches 0 and the fifth, at -0.5, finishes the interaction.
    if (_interactTimer >= 0.0f) return;
    // The survivor component sits on the mover's object or, in templates whose mover is on a child
    // of the root, on an ancestor of it.
    const AMoveAgent* agent = _unitInfo->MoveAgent();
    if (!agent) return;
    if (auto* survivor = Helper::GetComponentInParentRecursive<SurvivorComponent>(agent->GetGameObject()))
        ++survivor->InteractIndex;
}

void InteractPOIBehaviour::Clear(bool onDestroy) {
    if (!onDestroy) BehaviourHelpers::EndRotation(*_unitInfo);
}

}  // namespace game
