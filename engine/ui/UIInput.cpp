/*
 * Turns raw pointer presses, moves and releases into down, drag, click and up calls on widget
 * handlers. A press hit-tests the canvases and records, per pointer id, which objects would take a
 * click and a drag. Moves and the release work from that record, so a drag stays with its object
 * wherever the pointer goes. The record lives in one shared map from press to release, and a move
 * or release without a press does nothing.
 */
#include "engine/ui/UIInput.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <unordered_map>

namespace engine {
namespace {

struct PointerState {
    PointerEventData data;
    ObjRef<GameObject> clickTarget;
    ObjRef<GameObject> dragTarget;
    // Set when a drag starts, so that the release ending the drag gives no click.
    bool clickCancelled = false;
};

std::unordered_map<int, PointerState>& Pointers() {
    static std::unordered_map<int, PointerState> pointers;
    return pointers;
}

// The first active and enabled handler of kind H on the object or above it.
template <class H>
H* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    // A disabled handler does not end the search; it goes on through the other components and then
    // the parents. A null start gives null.
    for (GameObject* o = from; o; o = o->ParentObject())
        for (Component* c : o->Components())
            if (H* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled()) {
                if (owner) *owner = o;
                return h;
            }
    return nullptr;
}

// A handler of kind H on exactly this object.
template <class H>
H* HandlerOn(GameObject* object) {
    if (!object) return nullptr;
    for (Component* c : object->Components())
        if (H* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled()) return h;
    return nullptr;
}

}  // namespace

GameObject* UIInput::Raycast(glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (!canvas->IsScreenSpace()) continue;
        GameObject* top = nullptr;
        const glm::vec2 canvasPoint = canvas->ScreenToCanvas(screen);
        canvas->WalkGraphics([&](Graphic& graphic, const Canvas::WalkState& state) {
            if (!graphic.raycastTarget || !state.blocksRaycasts) return;
            if (state.clipped && !state.clip.Contains(screen)) return;
            // The mask's clip is compared with the raw screen point, but the rect is in the
            // graphic's own space, so the point goes through the inverse of toCanvas first.
            const glm::vec2 local = ui::Apply(glm::inverse(state.toCanvas), canvasPoint);
            if (state.rect.Contains(local)) top = graphic.GetGameObject();  // later in the walk is on top
        });
        if (top) return top;
    }
    return nullptr;
}

void UIInput::PointerDown(int pointerId, glm::vec2 screen) {
    if (Pointers().contains(pointerId)) PointerUp(pointerId, screen);  // a lost release
    PointerState& p = Pointers()[pointerId];
    p.data = PointerEventData{};
    p.data.pointerId = pointerId;
    p.data.position = screen;
    p.data.pressPosition = screen;
    GameObject* hit = Raycast(screen);
    p.data.pressRaycast = hit;
    p.data.currentRaycast = hit;
    // The record stays even when nothing was hit, so IsPointerDown holds until the release.
    if (!hit) return;
    GameObject* clickOwner = nullptr;
    // The handler's owner is stored, not the hit object: a press on a label inside a button makes
    // the button the click target.
    if (FindHandler<IPointerClickHandler>(hit, &clickOwner)) p.clickTarget = clickOwner;
    GameObject* dragOwner = nullptr;
    if (FindHandler<IDragHandler>(hit, &dragOwner)) p.dragTarget = dragOwner;
    if (IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hit)) down->OnPointerDown(p.data);
}

void UIInput::PointerMove(int pointerId, glm::vec2 screen) {
    auto it = Pointers().find(pointerId);
    if (it == Pointers().end()) return;  // hovering is not an event here
    PointerState& p = it->second;
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    p.data.currentRaycast = Raycast(screen);
    GameObject* dragObject = p.dragTarget.Get();
    IDragHandler* drag = HandlerOn<IDragHandler>(dragObject);
    if (!drag) return;
    if (!p.data.dragging) {
        // Measured from the press point, not the last position. With the default 10, a press at
        // (100, 100) moved to (106, 108) is exactly 10 away and does not drag yet; (107, 108),
        // about 10.6 away, does.
        const bool moved = glm::length(screen - p.data.pressPosition) > DragThreshold;
        if (drag->UseDragThreshold() && !moved) return;
        p.data.dragging = true;
        p.clickCancelled = true;
        if (IBeginDragHandler* begin = HandlerOn<IBeginDragHandler>(dragObject)) begin->OnBeginDrag(p.data);
        // The begin handler may have switched the object off.
        drag = HandlerOn<IDragHandler>(p.dragTarget.Get());
        if (!drag) return;
    }
    drag->OnDrag(p.data);
}

void UIInput::PointerUp(int pointerId, glm::vec2 screen) {
    auto it = Pointers().find(pointerId);
    if (it == Pointers().end()) return;
    // The record is taken out of the map before any handler runs, so handlers already see the
    // pointer as up, and one that presses or resets pointers cannot disturb this copy.
    PointerState p = std::move(it->second);
    Pointers().erase(it);
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    GameObject* hit = Raycast(screen);
    p.data.currentRaycast = hit;
    if (IPointerUpHandler* up = FindHandler<IPointerUpHandler>(p.data.pressRaycast.Get()))
        up->OnPointerUp(p.data);
    if (!p.clickCancelled && p.clickTarget) {
        GameObject* clickOwner = nullptr;
        // The release must lead to the same owner as the press: moving between two children of one
        // button still clicks, sliding off it does not.
        if (IPointerClickHandler* click = FindHandler<IPointerClickHandler>(hit, &clickOwner);
            click && clickOwner == p.clickTarget.Get())
            click->OnPointerClick(p.data);
    }
    // The end of a drag is reported last, after the up notice, and to the drag's own object even
    // when the pointer is over another.
    if (p.data.dragging)
        if (IEndDragHandler* end = HandlerOn<IEndDragHandler>(p.dragTarget.Get())) end->OnEndDrag(p.data);
}

bool UIInput::IsPointerDown(int pointerId) {
    return Pointers().contains(pointerId);
}

void UIInput::Reset() {
    Pointers().clear();
}

}  // namespace engine
