/*
 * Forwards each pointer press and release to its own callback list, ignoring the event data.
 */
#include "game/frame/ui/ButtonHold.h"

namespace game {

void ButtonHold::OnPointerDown(const engine::PointerEventData&) {
    OnButtonDown.Invoke();
}

void ButtonHold::OnPointerUp(const engine::PointerEventData&) {
    OnButtonUp.Invoke();
}

}  // namespace game
