/*
 * Drives a switch's handle and colours from an engine toggle. Init records the off look, applies
 * the start value through SetState and subscribes to the toggle; from then on OnToggleChanged
 * reports each change and tweens the visuals to the new side. On holds the last accepted value,
 * and OnDestroy ends the subscription.
 */
#include "game/frame/ui/SwitchToggle.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>

namespace game {

engine::Toggle* SwitchToggle::Toggle() {
    if (!_toggle) _toggle = engine::ObjRef<engine::Toggle>(GetComponent<engine::Toggle>());
    return _toggle.Get();
}

engine::RectTransform* SwitchToggle::HandleRect() {
    if (!_handleRectTransform)
        if (engine::Image* handle = _handleImage.Get())
            _handleRectTransform =
                engine::ObjRef<engine::RectTransform>(handle->GetComponent<engine::RectTransform>());
    return _handleRectTransform.Get();
}

void SwitchToggle::Init(bool startValue, std::function<void(bool)> onValueChanged) {
    On = startValue;
    _onValueChanged = std::move(onValueChanged);
    engine::Toggle* toggle = Toggle();
    // A listener from an earlier Init may still be attached, and setting the start value must not
    // call it.
    if (toggle) toggle->SetIsOnWithoutNotify(startValue);
    // Position and colours are read before SetState changes them: what is on screen now becomes
    // the off look, and the on position is its negation.
    if (engine::RectTransform* handle = HandleRect()) _handlePosition = handle->AnchoredPosition();
    if (engine::Image* background = _backgroundImage.Get()) _backgroundDefaultColor = background->color;
    if (engine::Image* handle = _handleImage.Get()) _handleDefaultColor = handle->color;
    SetState(On);
    // A repeated Init with the same toggle keeps its listener. The listener reaches
    // _onValueChanged through self, so it uses the newly stored callback.
    if (toggle && (_handlerToken == 0 || _listenedToggle.Get() != toggle)) {
        engine::ObjRef<SwitchToggle> self(this);
        _handlerToken = toggle->onValueChanged.AddListener([self](bool on) {
            if (SwitchToggle* s = self.Get()) s->OnToggleChanged(on);
        });
        _listenedToggle = engine::ObjRef<engine::Toggle>(toggle);
    }
}

void SwitchToggle::SetState(bool on) {
    if (engine::RectTransform* handle = HandleRect())
        handle->SetAnchoredPosition(on ? -_handlePosition : _handlePosition);
    if (engine::Image* handle = _handleImage.Get())
        handle->color = on ? _handleActiveColor : _handleDefaultColor;
    if (engine::Image* background = _backgroundImage.Get())
        background->color = on ? _backgroundActiveColor : _backgroundDefaultColor;
}

void SwitchToggle::OnToggleChanged(bool on) {
    // A notification that repeats the current value neither calls back nor restarts the tweens.
    if (on == On) return;
    On = on;
    if (_onValueChanged) _onValueChanged(on);
    engine::Image* handleImage = _handleImage.Get();
    engine::Image* background = _backgroundImage.Get();
    // Tweens of an earlier change are stopped first, so that they do not pull against the new
    // ones.
    if (handleImage) engine::TweenEngine::Main().Kill(handleImage->GetGameObject());
    if (background) engine::TweenEngine::Main().Kill(background->GetGameObject());
    const glm::vec2 target = on ? -_handlePosition : _handlePosition;
    engine::RectTransform* handle = HandleRect();
    // A handle that sits on the middle has no travel: the switch is immediate, not a division by 0.
    const float travel = glm::length(_handlePosition) * 2.0f;
    // The time shrinks with the distance left. With an off place of (-20, 0) the travel is 40; a
    // handle turned back at the middle has 20 to go and takes half of _animationTime.
    float duration = 0.0f;
    if (handle && travel > 0.0f)
        duration =
            _animationTime * std::min(1.0f, glm::distance(handle->AnchoredPosition(), target) / travel);
    if (handle) engine::tweens::AnchorPos(*handle, target, duration).SetIgnoreTimeScale();
    if (handleImage)
        engine::tweens::ColorTo(*handleImage, on ? _handleActiveColor : _handleDefaultColor, duration)
            .SetIgnoreTimeScale();
    if (background)
        engine::tweens::ColorTo(*background, on ? _backgroundActiveColor : _backgroundDefaultColor, duration)
            .SetIgnoreTimeScale();
}

void SwitchToggle::OnDestroy() {
    if (engine::Toggle* toggle = _listenedToggle.Get()) toggle->onValueChanged.RemoveListener(_handlerToken);
    _handlerToken = 0;
}

}  // namespace game
