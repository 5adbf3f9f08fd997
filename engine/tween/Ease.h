#pragma once
/// Easing functions over progress 0..1 (value 0 at 0, 1 at 1; the "Back" ones overshoot).
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased value of `t` (clamped to 0..1 first).
float EaseValue(Ease ease, float t);

}  // namespace engine
