/*
 * Scrolls a content rectangle under a viewport, measuring both in the viewport's space. The
 * position is not stored: it is worked out from where the content lies, so moving the content by
 * other means is picked up. A drag becomes a change of normalised position, is clamped, and goes
 * through SetNormalizedPosition, which moves the content and raises the event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

GameObject* ScrollRect::ViewportObject() const {
    if (RectTransform* v = viewport.Get()) return v->GetGameObject();
    return GetGameObject();
}

glm::vec2 ScrollRect::ViewportSize() const {
    return ui::LocalRect(*ViewportObject()).Size();
}

UIRect ScrollRect::ContentRectInViewport() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    return ui::RectInSpaceOf(*c->GetGameObject(), *ViewportObject());
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const UIRect view = ui::LocalRect(*ViewportObject());
    const UIRect rect = ContentRectInViewport();
    glm::vec2 out{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit. With a view from 0 to 100 and content 300 wide starting at
        // -50, 200 is hidden and the position is 50 / 200 = 0.25.
        const float hidden = rect.Size()[axis] - view.Size()[axis];
        // A content that fits reads as at its start edge.
        out[axis] = hidden > 0.0f ? (view.Min()[axis] - rect.Min()[axis]) / hidden : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const UIRect view = ui::LocalRect(*ViewportObject());
    const UIRect rect = ContentRectInViewport();
    // Offsets in the viewport's space; the content's parent space is assumed unrotated and
    // unscaled relative to the viewport (the usual content-under-viewport layout).
    glm::vec2 offset{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const bool scrolls = axis == 0 ? horizontal : vertical;
        const float hidden = rect.Size()[axis] - view.Size()[axis];
        if (!scrolls || hidden <= 0.0f) continue;
        // The inverse of NormalizedPosition: in that example, 0.5 wants the edge at -100, an
        // offset of -50. The value is used unclamped; OnDrag clamps before calling.
        const float wantedMin = view.Min()[axis] - position[axis] * hidden;
        offset[axis] = wantedMin - rect.Min()[axis];
    }
    // No movement raises no event, for instance when dragging on against an end.
    if (offset == glm::vec2(0.0f)) return;
    c->SetAnchoredPosition(c->AnchoredPosition() + offset);
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!_dragging || !c) return;
    const Canvas* canvas = ui::RootCanvasOf(*GetGameObject());
    if (!canvas || !canvas->IsScreenSpace()) return;
    // The pointer's movement in the viewport's units, then clamped through the normalised position.
    const glm::mat3 toView = glm::inverse(ui::LocalToCanvas(*ViewportObject()));
    const glm::vec2 a = ui::Apply(toView, canvas->ScreenToCanvas(e.position - e.delta));
    const glm::vec2 b = ui::Apply(toView, canvas->ScreenToCanvas(e.position));
    const UIRect view = ui::LocalRect(*ViewportObject());
    const UIRect rect = ContentRectInViewport();
    glm::vec2 target = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = rect.Size()[axis] - view.Size()[axis];
        // Content follows the pointer, so the position falls as the pointer moves right or up: a
        // move of 20 with 200 hidden takes 0.25 to 0.15.
        if (hidden > 0.0f) target[axis] = std::clamp(target[axis] - (b - a)[axis] / hidden, 0.0f, 1.0f);
    }
    SetNormalizedPosition(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

}  // namespace engine
