/*
 * Passes a button's clicks on to the trigger's listeners between Bind and Unbind.
 */
#include "game/meta/viewactions/Trigger.h"

namespace game::ViewActions {

void ButtonTrigger::Bind() {
    engine::Button* button = _button.Get();
    if (!button) return;
    // Drops the earlier listener, so binding twice still raises Triggered once per click.
    if (_clickToken != 0) button->onClick.RemoveListener(_clickToken);
    _clickToken = button->onClick.AddListener([this] { Triggered.Invoke(TriggerInfo{}); });
}

void ButtonTrigger::Unbind() {
    engine::Button* button = _button.Get();
    if (button && _clickToken != 0) button->onClick.RemoveListener(_clickToken);
    _clickToken = 0;
}

}  // namespace game::ViewActions
