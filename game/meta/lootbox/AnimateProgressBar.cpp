/*
 * Draws a fill and its label from stored numbers: SetContent sets the range, then the routine from
 * Animate moves the current value and redraws at each progress step.
 */
#include "game/meta/lootbox/AnimateProgressBar.h"

#include "game/frame/utils/Helper.h"

#include <fmt/format.h>
#include <algorithm>

namespace game {

void AnimateProgressBar::SetContent(float from, float to, float max) {
    _fromValue = from;
    _toValue = to;
    _maxValue = max;
    _currentValue = from;
    UpdateView();
}

void AnimateProgressBar::UpdateView() {
    // A max of 0 draws an empty bar instead of dividing by zero.
    if (engine::Image* fill = _fillImage.Get())
        fill->fillAmount = _maxValue != 0.0f ? _currentValue / _maxValue : 0.0f;
    if (engine::Text* text = _progressText.Get())
        text->SetText(fmt::format("{0}/{1}", static_cast<int>(_currentValue), static_cast<int>(_maxValue)));
}

engine::Routine AnimateProgressBar::Animate() {
    return Helper::CrtRT(_animTime, [this](float progress) {
        const float t = std::clamp(progress, 0.0f, 1.0f);
        // From 3 to 7, half time gives 5; the end is assigned, not computed, so rounding cannot
        // miss it.
        _currentValue = t >= 1.0f ? _toValue : _fromValue + (_toValue - _fromValue) * t;
        UpdateView();
    });
}

}  // namespace game
