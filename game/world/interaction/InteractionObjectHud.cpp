/*
 * Passes progress, visibility and the done trigger on to the widgets, each of which may be
 * missing.
 */
#include "game/world/interaction/InteractionObjectHud.h"

#include "game/frame/utils/Helper.h"

namespace game {

void InteractionObjectHud::UpdateProcessImageFillAmount(float value) {
    // The value is handed on without clamping here: 2 of 5 seconds arrives as 0.4.
    if (engine::Image* image = _processImage.Get()) image->SetFillAmount(value);
}

void InteractionObjectHud::SetActiveProcessView(bool isActive) {
    if (engine::GameObject* view = _processView.Get()) Helper::SafeSetActive(view, isActive);
}

void InteractionObjectHud::PlayDoneAnimation() {
    engine::Animator* animator = _doneAnimator.Get();
    if (animator && !_doneAnimationTriggerName.empty()) animator->SetTrigger(_doneAnimationTriggerName);
}

}  // namespace game
