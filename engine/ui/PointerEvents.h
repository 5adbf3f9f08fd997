#pragma once
/// Pointer input for UI widgets. An input back end (mouse as touch on desktop, touches, scripted
/// input in tests) calls the UIInput entry points with a pointer id and a screen position in
/// pixels (origin bottom left). UIInput finds the topmost widget under the pointer and sends the
/// events to the nearest handler of each kind on that widget's object or above it:
///  - down: OnPointerDown to the down handler; the click and drag handlers found from the widget
///    hit are remembered for this pointer;
///  - move while down: once it moved more than the drag threshold (at once for a drag handler
///    that does not use it), OnBeginDrag to the drag handler, then OnDrag on every move;
///  - up: OnPointerUp to the up handler of the widget pressed, OnPointerClick when the click
///    handler under the pointer is the one pressed (a drag cancels the click), OnEndDrag to the
///    drag handler when it was dragging.
/// Handlers are components that are active and enabled; the first one up the chain wins.
#include "engine/scene/ObjRef.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, bottom-left origin.
    glm::vec2 position{0.0f};
    /// Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// The widget the pointer went down on (what the hit test found), and the one under it now.
    ObjRef<GameObject> pressRaycast;
    ObjRef<GameObject> currentRaycast;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
    /// False: drags start at the first move, without the drag threshold (joysticks).
    virtual bool UseDragThreshold() const { return true; }
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
