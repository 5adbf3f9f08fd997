/*
 * Both receivers accept only an event named exactly "Attack", case included, and return false for
 * any other name.
 */
#include "game/combat/shooting/WeaponAnimationEventHandler.h"

namespace game {

bool WeaponAnimationEventHandler::OnAnimationEvent(std::string_view name) {
    if (name != "Attack") return false;
    Attack();
    return true;
}

bool WeaponAnimationEventHandlerHelper::OnAnimationEvent(std::string_view name) {
    if (name != "Attack") return false;
    Attack();
    return true;
}

}  // namespace game
