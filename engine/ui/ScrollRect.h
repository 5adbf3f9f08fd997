#pragma once
/// A scroll view: a content rectangle moved inside a viewport by dragging, clamped so that the
/// content never leaves the viewport's edges when it is larger. The normalised position per axis
/// runs from 0 (the content's left / bottom edge on the viewport's) to 1 (its right / top edge on
/// the viewport's).
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    ObjRef<RectTransform> content;
    /// The visible window; its own object when empty.
    ObjRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;

    template <class V>
    void Visit(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
    }

    /// Raised with the normalised position after every change.
    ListenerList<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    /// Moves the content; an axis whose content fits the viewport stays where it is.
    void SetNormalizedPosition(glm::vec2 position);
    /// The viewport's size in its own units.
    glm::vec2 ViewportSize() const;
    /// The content's rectangle in the viewport's space.
    UIRect ContentRectInViewport() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    GameObject* ViewportObject() const;
    bool _dragging = false;
};

}  // namespace engine
