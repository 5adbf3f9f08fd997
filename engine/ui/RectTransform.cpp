/*
 * Computes UI rectangles and 2D matrices from the object hierarchy. Sizes flow down: LocalRect
 * recurses through the parents until it meets the root canvas, whose size is the starting
 * rectangle. Positions flow up: LocalToCanvas multiplies each object's matrix by its parents'
 * until that same canvas. Nothing is stored between calls here, so a changed anchor or transform
 * shows in the next query, at the cost of walking the chain again. Most RectTransform methods
 * forward to the ui functions, which also accept objects without that component.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

UIRect UIRect::Intersect(const UIRect& other) const {
    const glm::vec2 lo = glm::max(Min(), other.Min());
    const glm::vec2 hi = glm::min(Max(), other.Max());
    // Rectangles that only share an edge count as not overlapping, and the size never goes
    // negative.
    if (hi.x <= lo.x || hi.y <= lo.y) return {lo.x, lo.y, 0.0f, 0.0f};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UIRect UIRect::Bounds(const glm::vec2* points, size_t count) {
    if (count == 0) return {};
    // Start from the first point, not from zero, so that the origin is not pulled into the bounds.
    glm::vec2 lo = points[0], hi = points[0];
    for (size_t i = 1; i < count; ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace ui {
namespace {

struct Layout {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{0.0f};
};

// An object without a RectTransform fills its parent.
Layout LayoutOf(const GameObject& object) {
    if (const RectTransform* rt = FirstComponentAs<RectTransform>(object))
        return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta};
    return {};
}

// The canvas whose rectangle this object is: a canvas with no canvas above it.
const Canvas* RootCanvasOn(const GameObject& object) {
    const Canvas* canvas = FirstComponentAs<Canvas>(object);
    if (!canvas) return nullptr;
    // A nested canvas gives null here, so it is laid out like an ordinary child.
    for (const GameObject* o = object.ParentObject(); o; o = o->ParentObject())
        if (FirstComponentAs<Canvas>(*o)) return nullptr;
    return canvas;
}

// Without a parent the rectangle is empty, so anchors add nothing and the size is just sizeDelta.
UIRect ParentRect(const GameObject& object) {
    const GameObject* parent = object.ParentObject();
    return parent ? LocalRect(*parent) : UIRect{};
}

// The angle of the turned x axis as seen in the xy plane; tilt about the other axes is not carried
// into the 2D matrix.
float RotationZ(const Transform& t) {
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

}  // namespace

UIRect LocalRectIn(const GameObject& object, const UIRect& parent) {
    const Layout l = LayoutOf(object);
    // The anchored span of the parent plus the offset. With anchors 0 to 1, a parent 200 wide and
    // sizeDelta -20, the width is 180; a pivot of 0.5 then puts the left edge at -90.
    const glm::vec2 size = l.sizeDelta + (l.anchorMax - l.anchorMin) * parent.Size();
    return {-l.pivot.x * size.x, -l.pivot.y * size.y, size.x, size.y};
}

glm::mat3 LocalToParentIn(const GameObject& object, const UIRect& parent) {
    const Layout l = LayoutOf(object);
    // The reference point lies between the anchors at the pivot's fraction. For a parent from -100
    // to 100, anchors 0 to 1 and pivot 0.25, it is -100 + 0.25 * 200 = -50; a local x of 10 puts
    // the pivot at -40.
    const glm::vec2 anchorRef =
        parent.Min() + (l.anchorMin + (l.anchorMax - l.anchorMin) * l.pivot) * parent.Size();
    const Transform* t = object.GetTransform();
    const glm::vec2 position = anchorRef + glm::vec2(t->LocalPosition());
    float c = 1.0f, s = 0.0f;
    if (t->LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {  // most UI objects are not turned
        const float angle = RotationZ(*t);
        c = std::cos(angle);
        s = std::sin(angle);
    }
    const glm::vec3 scale = t->LocalScale();
    // Columns: x axis, y axis, translation.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f), glm::vec3(-s * scale.y, c * scale.y, 0.0f),
                     glm::vec3(position, 1.0f));
}

UIRect LocalRect(const GameObject& object) {
    if (const Canvas* canvas = RootCanvasOn(object)) {
        const glm::vec2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    return LocalRectIn(object, ParentRect(object));
}

glm::mat3 LocalToParent(const GameObject& object) {
    // Canvas space is the root canvas's own rectangle, so its transform must not take part.
    if (RootCanvasOn(object)) return glm::mat3(1.0f);
    return LocalToParentIn(object, ParentRect(object));
}

std::array<glm::vec2, 4> Corners(const UIRect& r, const glm::mat3& m, float scale) {
    std::array<glm::vec2, 4> corners{glm::vec2{r.x, r.y}, glm::vec2{r.x, r.y + r.height},
                                     glm::vec2{r.x + r.width, r.y + r.height}, glm::vec2{r.x + r.width, r.y}};
    for (glm::vec2& p : corners) p = Apply(m, p) * scale;
    return corners;
}

glm::mat3 LocalToCanvas(const GameObject& object) {
    glm::mat3 m(1.0f);
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        if (RootCanvasOn(*o)) return m;
        // The parent's matrix goes on the left because points are multiplied on the right: the
        // object's own step applies first. Without a canvas the loop runs through the topmost
        // object.
        m = LocalToParent(*o) * m;
    }
    return m;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Keep going after a match, so that the last canvas found, the topmost, wins.
    for (const GameObject* o = &object; o; o = o->ParentObject())
        if (Canvas* c = FirstComponentAs<Canvas>(*o)) found = c;
    return found;
}

std::array<glm::vec2, 4> ScreenCorners(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    const float scale = canvas && canvas->IsScreenSpace() ? canvas->ScaleFactor() : 1.0f;
    return Corners(LocalRect(object), LocalToCanvas(object), scale);
}

UIRect RectInSpaceOf(const GameObject& object, const GameObject& space) {
    const UIRect r = LocalRect(object);
    // Both matrices lead to the same canvas space, so going up from the object and back down into
    // the other space needs no common parent.
    const glm::mat3 m = glm::inverse(LocalToCanvas(space)) * LocalToCanvas(object);
    const glm::vec2 corners[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                                  Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
    return UIRect::Bounds(corners, 4);
}

}  // namespace ui

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetTransform()->LocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Transform* t = GetTransform();
    // Keep z, which the 2D layout does not use.
    t->SetLocalPosition({position.x, position.y, t->LocalPosition().z});
}

glm::vec2 RectTransform::Size() const {
    return Rect().Size();
}

void RectTransform::SetSize(glm::vec2 size) {
    const GameObject* parent = GetGameObject()->ParentObject();
    const glm::vec2 parentSize = parent ? ui::LocalRect(*parent).Size() : glm::vec2(0.0f);
    // The inverse of the size rule in LocalRectIn: under a parent 200 wide with anchors 0 to 1,
    // asking for 180 stores -20. A later parent resize therefore still stretches the object.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

UIRect RectTransform::Rect() const {
    return ui::LocalRect(*GetGameObject());
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    const UIRect r = Rect();
    const glm::mat3 m = LocalToCanvas();
    return {ui::Apply(m, {r.x, r.y}), ui::Apply(m, {r.x, r.y + r.height}),
            ui::Apply(m, {r.x + r.width, r.y + r.height}), ui::Apply(m, {r.x + r.width, r.y})};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    return ui::ScreenCorners(*GetGameObject());
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    const Canvas* canvas = RootCanvas();
    // On failure the output point is left untouched.
    if (!canvas || !canvas->IsScreenSpace()) return false;
    local = ui::Apply(CanvasToLocal(), canvas->ScreenToCanvas(screen));
    return true;
}

glm::mat3 RectTransform::LocalToCanvas() const {
    return ui::LocalToCanvas(*GetGameObject());
}

Canvas* RectTransform::RootCanvas() const {
    return ui::RootCanvasOf(*GetGameObject());
}

}  // namespace engine
