/*
 * Turns one pointer's position into a direction of length at most 1 and moves a handle to match.
 * Press and drag events go through Follow, which maps the screen point into the joystick's own
 * rectangle, and SetDirection, which stores and announces the result. Release and disabling both
 * reset to zero, with the axis change announced before the released state.
 */
#include "engine/ui/Joystick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (_pressed) return;  // one pointer at a time
    _pressed = true;
    _pointerId = e.pointerId;
    OnPressed.Invoke(true);
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (_pressed && e.pointerId == _pointerId) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (!_pressed || e.pointerId != _pointerId) return;
    _pressed = false;
    _pointerId = -1;
    SetDirection({0.0f, 0.0f});
    OnPressed.Invoke(false);
}

void Joystick::OnDisable() {
    if (!_pressed) return;
    _pressed = false;
    _pointerId = -1;
    SetDirection({0.0f, 0.0f});
    OnPressed.Invoke(false);
}

void Joystick::Follow(glm::vec2 screen) {
    const GameObject& self = *GetGameObject();
    const Canvas* canvas = ui::RootCanvasOf(self);
    if (!canvas || !canvas->IsScreenSpace()) return;
    const UIRect rect = ui::LocalRect(self);
    const glm::vec2 local = ui::Apply(glm::inverse(ui::LocalToCanvas(self)), canvas->ScreenToCanvas(screen));
    const glm::vec2 radius = rect.Size() * 0.5f;
    // The offset is divided per axis, so a non-square rectangle still gives -1 to 1 edge to edge.
    // With a radius of 50, a point 25 right of the centre gives 0.5.
    glm::vec2 d{radius.x > 0.0f ? (local.x - rect.Center().x) / radius.x : 0.0f,
                radius.y > 0.0f ? (local.y - rect.Center().y) / radius.y : 0.0f};
    if (axisOptions == JoystickAxis::Horizontal) d.y = 0.0f;
    if (axisOptions == JoystickAxis::Vertical) d.x = 0.0f;
    const float length = glm::length(d);
    if (length > 1.0f) d /= length;
    if (length < deadZone) d = {0.0f, 0.0f};
    SetDirection(d);
}

void Joystick::SetDirection(glm::vec2 direction) {
    // The handle moves before the equality test, so it is placed again even when the direction is
    // unchanged.
    if (RectTransform* h = handle.Get()) {
        const glm::vec2 radius = ui::LocalRect(*GetGameObject()).Size() * 0.5f;
        h->SetAnchoredPosition(direction * radius * handleRange);
    }
    if (direction == _direction) return;
    _direction = direction;
    OnAxisChanged.Invoke(_direction);
}

}  // namespace engine
