#pragma once
/// An on-screen joystick: pressed while a pointer holds it, with a two-axis value in the unit
/// circle from the pointer's offset to the joystick's centre over its radius (half its size).
/// The handle follows the value; a value shorter than the dead zone reads as zero.
#include "engine/reflect/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

enum class JoystickAxis { Both, Horizontal, Vertical };
ENGINE_ENUM_NAMES(JoystickAxis, {{JoystickAxis::Both, "Both"},
                                 {JoystickAxis::Horizontal, "Horizontal"},
                                 {JoystickAxis::Vertical, "Vertical"}})

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    ObjRef<RectTransform> handle;
    /// How far the handle travels, in radii.
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    JoystickAxis axisOptions = JoystickAxis::Both;

    template <class V>
    void Visit(V& v) {
        v("handle", handle);
        v("handleRange", handleRange);
        v("deadZone", deadZone);
        v("axisOptions", axisOptions);
    }

    bool IsPressed() const { return _pressed; }
    glm::vec2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }

    /// Raised with true on press and false on release.
    ListenerList<bool> OnPressed;
    /// Raised with the new value whenever it changes.
    ListenerList<glm::vec2> OnAxisChanged;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    /// Let go when it stops being active.
    void OnDisable() override;

private:
    void Follow(glm::vec2 screen);
    void SetDirection(glm::vec2 direction);
    bool _pressed = false;
    int _pointerId = -1;
    glm::vec2 _direction{0.0f};
};

}  // namespace engine
