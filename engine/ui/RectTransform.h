#pragma once
/// The layout of a UI object inside its parent's rectangle: anchors (a point or a stretched
/// span of the parent, in 0..1), a pivot (0..1 of its own rectangle) and a size offset. A UI
/// object's anchored position is its transform's local position (x, y): the offset of its pivot
/// from the anchor reference point. Local scale and the rotation about the screen's forward axis
/// come from the transform too. Canvas space: the root canvas's rectangle from (0, 0) at the
/// bottom left to its size, in reference units; a UI object without a RectTransform fills its
/// parent.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Canvas;
class GameObject;

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// The overlap (zero size when none).
    UIRect Intersect(const UIRect& other) const;
    /// The bounds of a set of points.
    static UIRect Bounds(const glm::vec2* points, size_t count);

    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    template <class V>
    void Visit(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
    }

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    /// The rectangle's size: sizeDelta plus the anchored span of the parent.
    glm::vec2 Size() const;
    /// Sets sizeDelta so that the size becomes `size` with the current anchors.
    void SetSize(glm::vec2 size);
    /// The rectangle in its own space (the pivot at the origin).
    UIRect Rect() const;
    /// The four corners (bottom-left, top-left, top-right, bottom-right) in canvas space.
    std::array<glm::vec2, 4> CanvasCorners() const;
    /// In screen pixels (bottom-left origin); canvas space for a world-space canvas.
    std::array<glm::vec2, 4> ScreenCorners() const;
    /// A screen point in this rectangle's own space; false when its canvas is not a screen canvas.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    /// Own space to canvas space and back (2D affine matrices).
    glm::mat3 LocalToCanvas() const;
    glm::mat3 CanvasToLocal() const { return glm::inverse(LocalToCanvas()); }
    /// The root canvas above (or on) this object, or null.
    Canvas* RootCanvas() const;
};

/// The same geometry for any UI object, with or without a RectTransform.
namespace ui {
/// Its rectangle in its own space.
UIRect LocalRect(const GameObject& object);
/// Its own space to its parent's space.
glm::mat3 LocalToParent(const GameObject& object);
/// Its own space to its root canvas's space.
glm::mat3 LocalToCanvas(const GameObject& object);
/// The root canvas above or on it (the topmost Canvas of the chain), or null.
Canvas* RootCanvasOf(const GameObject& object);
/// The corners of its rectangle in screen pixels (canvas space for a world-space canvas).
std::array<glm::vec2, 4> ScreenCorners(const GameObject& object);
/// Its rectangle carried into the space of `space` (an object of the same canvas).
UIRect RectInSpaceOf(const GameObject& object, const GameObject& space);
/// LocalRect and LocalToParent of a non-canvas object given its parent's rectangle (walks that
/// go down the tree pass it along instead of walking up again).
UIRect LocalRectIn(const GameObject& object, const UIRect& parentRect);
glm::mat3 LocalToParentIn(const GameObject& object, const UIRect& parentRect);
/// The corners of a rectangle through a matrix, scaled (bottom-left, top-left, top-right,
/// bottom-right).
std::array<glm::vec2, 4> Corners(const UIRect& rect, const glm::mat3& toCanvas, float scale);
/// Applies a 2D affine matrix to a point.
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
}  // namespace ui

}  // namespace engine
