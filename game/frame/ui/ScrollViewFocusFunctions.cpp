/*
 * Computes the normalised scroll position that centres an item, and eases a scroll view to it.
 * FocusOnItemCoroutine asks FocusTarget once, at its start, so changes of the layout during the
 * movement do not shift the target.
 */
#include "game/frame/ui/ScrollViewFocusFunctions.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace game {

glm::vec2 ScrollViewFocusFunctions::FocusTarget(const engine::ScrollRect& scrollView,
                                                const engine::RectTransform& item, glm::vec2 offset) {
    glm::vec2 target = scrollView.NormalizedPosition();
    const engine::RectTransform* content = scrollView.content.Get();
    if (!content) return target;
    // The item's centre in the content's space, measured from the content's bottom-left corner.
    const glm::mat3 itemToContent = content->CanvasToLocal() * item.LocalToCanvas();
    const glm::vec2 center = engine::ui::Apply(itemToContent, item.Rect().Center());
    const glm::vec2 size = content->Size();
    // Adding size times pivot moves the origin from the pivot to the bottom-left corner: a centre
    // at -100 in content 1000 high with pivot 1 becomes 900.
    const glm::vec2 focus = center + size * content->pivot + offset;
    const glm::vec2 scale = glm::vec2(content->GetTransform()->LocalScale());
    const glm::vec2 viewport = scrollView.ViewportSize();
    const bool scrolls[2] = {scrollView.horizontal, scrollView.vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const float scaled = size[axis] * scale[axis];
        // Content no larger than the viewport is skipped, which also keeps the divisor below
        // positive.
        if (!scrolls[axis] || !(scaled > viewport[axis])) continue;
        // The view can travel by content minus viewport. With content 1000, viewport 200 and focus
        // 500 the result is (500 - 100) / 800 = 0.5; a focus of 50 would give a negative value and
        // is clamped to 0.
        target[axis] = std::clamp(
            (focus[axis] * scale[axis] - viewport[axis] * 0.5f) / (scaled - viewport[axis]), 0.0f, 1.0f);
    }
    return target;
}

engine::Routine ScrollViewFocusFunctions::FocusOnItemCoroutine(engine::ScrollRect* scrollView,
                                                               engine::RectTransform* item, glm::vec2 offset,
                                                               float speed) {
    if (!scrollView || !item) co_return;
    // The view may be destroyed between frames, so after the first wait it is reached only through
    // this reference.
    const engine::ObjRef<engine::ScrollRect> view(scrollView);
    const glm::vec2 target = FocusTarget(*scrollView, *item, offset);
    // A speed of 0 or less would never get there: set the target at once.
    if (!(speed > 0.0f)) {
        scrollView->SetNormalizedPosition(target);
        co_return;
    }
    const glm::vec2 p0 = scrollView->NormalizedPosition();
    float t = 0.0f;
    while (t < 1.0f) {
        engine::ScrollRect* s = view.Get();
        if (!s) co_return;
        // Fast at first, slow at the end: t = 0.5 is already 0.75 of the way.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        s->SetNormalizedPosition(p0 + (target - p0) * eased);
        co_await engine::NextFrame{};
        t += speed * engine::Time::UnscaledDeltaTime();
    }
    // The loop ends without drawing t = 1, so this last write lands exactly on the target.
    if (engine::ScrollRect* s = view.Get()) s->SetNormalizedPosition(target);
}

}  // namespace game
