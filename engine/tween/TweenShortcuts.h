#pragma once
/// Tweens of scene values from their current value (read when the tween starts, after its delay)
/// to a target. Each belongs to the animated object, so TweenEngine::Kill(object) stops it, and
/// it stops by itself when the object is gone.
#include "engine/reflect/Color.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

namespace tweens {
/// The transform's local position (a UI object's anchored position is its x and y).
Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween Scale(Transform& transform, glm::vec3 to, float duration);
/// The graphic's colour, all four channels.
Tween ColorTo(Graphic& graphic, Color to, float duration);
/// The fade group's alpha.
Tween Fade(CanvasGroup& group, float to, float duration);
/// A colour between two colours, channel by channel.
Color Lerp(const Color& a, const Color& b, float t);
}  // namespace tweens

}  // namespace engine
