/*
 * Matches an animation event's name to one of three notifications and raises it at once, within
 * the caller's call.
 */
#include "game/characters/units/UnitAnimationEventHandler.h"

namespace game {
namespace {

void Raise(engine::ListenerList<>& notification) {
    if (notification.Count() > 0) notification.Invoke();
}

}  // namespace

void UnitAnimationEventHandler::StartAttack() {
    Raise(OnStartAttack);
}

void UnitAnimationEventHandler::EndAttack() {
    Raise(OnEndAttack);
}

void UnitAnimationEventHandler::Attack() {
    Raise(OnAttack);
}

bool UnitAnimationEventHandler::OnAnimationEvent(std::string_view name) {
    // Names must match exactly, case included; another name raises nothing and returns false.
    if (name == "StartAttack")
        StartAttack();
    else if (name == "EndAttack")
        EndAttack();
    else if (name == "Attack")
        Attack();
    else
        return false;
    // True also when nobody listens, since the result only tells that the name is known.
    return true;
}

}  // namespace game
