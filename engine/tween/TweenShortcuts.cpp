/*
 * Builds every scene tween on TweenEngine::Progress from three parts: a shared start value, a
 * setter that blends from it to the target by the eased progress, and a start callback that reads
 * it again once any delay is over. The callbacks hold handles and look the object up on each call,
 * so a step after it is gone writes nothing. The owning object is set as the tween's target, which
 * is how a kill by object finds it.
 */
#include "engine/tween/TweenShortcuts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine::tweens {
namespace {

// A tween of one value read and written through a component handle: the start is read when
// the tween starts.
template <class Target, class Value, class Get, class Set, class Mix>
Tween Make(Target& target, Value to, float duration, Get get, Set set, Mix mix) {
    ObjRef<Target> ref(&target);
    // Shared because the start callback overwrites the value that the setter reads. Filling it
    // here gives the setter a usable start even before that callback has run.
    auto from = std::make_shared<Value>(get(target));
    Tween tween = TweenEngine::Main().Progress(
        duration,
        [ref, from, to, set, mix](float e) {
            if (Target* t = ref.Get()) set(*t, mix(*from, to, e));
        },
        [ref, from, get] {
            if (Target* t = ref.Get()) *from = get(*t);
        });
    tween.SetTarget(target.GetGameObject());
    return tween;
}

// Not clamped: an easing that overshoots to 1.1 lands a tenth of the distance past b.
glm::vec3 MixVec3(glm::vec3 a, glm::vec3 b, float e) {
    return a + (b - a) * e;
}

}  // namespace

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Tween LocalMove(Transform& transform, glm::vec3 to, float duration) {
    // The handle is to the object, and its transform is fetched anew on each call.
    GameObject* owner = transform.GetGameObject();
    ObjRef<GameObject> ref(owner);
    auto from = std::make_shared<glm::vec3>(transform.LocalPosition());
    Tween tween = TweenEngine::Main().Progress(
        duration,
        [ref, from, to](float e) {
            if (GameObject* o = ref.Get()) o->GetTransform()->SetLocalPosition(MixVec3(*from, to, e));
        },
        [ref, from] {
            if (GameObject* o = ref.Get()) *from = o->GetTransform()->LocalPosition();
        });
    tween.SetTarget(owner);
    return tween;
}

Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    return Make(
        rect, to, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); },
        [](glm::vec2 a, glm::vec2 b, float e) { return a + (b - a) * e; });
}

Tween Scale(Transform& transform, glm::vec3 to, float duration) {
    GameObject* owner = transform.GetGameObject();
    ObjRef<GameObject> ref(owner);
    auto from = std::make_shared<glm::vec3>(transform.LocalScale());
    Tween tween = TweenEngine::Main().Progress(
        duration,
        [ref, from, to](float e) {
            if (GameObject* o = ref.Get()) o->GetTransform()->SetLocalScale(MixVec3(*from, to, e));
        },
        [ref, from] {
            if (GameObject* o = ref.Get()) *from = o->GetTransform()->LocalScale();
        });
    tween.SetTarget(owner);
    return tween;
}

// Writes alpha too, so a SetAlpha made while this runs is overwritten by the next step.
Tween ColorTo(Graphic& graphic, Color to, float duration) {
    return Make(
        graphic, to, duration, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; },
        [](const Color& a, const Color& b, float e) { return Lerp(a, b, e); });
}

Tween Fade(CanvasGroup& group, float to, float duration) {
    return Make(
        group, to, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; },
        [](float a, float b, float e) { return a + (b - a) * e; });
}

}  // namespace engine::tweens
