/*
 * Plays a timed wait: Play sets the trigger and starts the timer, and updates advance it until
 * IsPlay turns false.
 */
#include "game/characters/ai/behaviours/WaitBehaviour.h"

#include "game/characters/ai/AIBrain.h"
#include "game/characters/units/UnitInfo.h"

namespace game {

std::unique_ptr<Behaviour> AI::Behaviours::Wait::Create(AIBrain& brain) const {
    return std::make_unique<WaitBehaviour>(*this, brain);
}

WaitBehaviour::WaitBehaviour(const AI::Behaviours::Wait& data, AIBrain& brain)
    : Behaviour(brain), _data(data) {}

void WaitBehaviour::Play() {
    // A unit without an animator holder still waits; only the trigger is skipped.
    if (IAnimatorHolder* holder = Info()->AnimatorHolder()) holder->SetTrigger(_data.TriggerName);
    // The time already waited stays.
    _waitTimeLogic.SetMaxWaitTime(_data.WaitTime);
    _waitTimeLogic.Start();
}

}  // namespace game
