#pragma once
/// Steers a character's aim dummy from two on-screen joysticks: the stick's direction points the
/// aim along the ground (x along world x, y along world z), and the dummy snaps to the aim
/// target in range closest to that direction. A press or release of either stick holds the
/// dummy where it is until the stick moves again.
#include "engine/kit/Aimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Joystick.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class AimTarget;
}

namespace game {

class AimController : public engine::Component {
public:
    engine::ObjRef<engine::Transform> _aimDummy;
    engine::ObjRef<engine::Joystick> _joystick;
    engine::ObjRef<engine::Joystick> _additiveJoystick;
    engine::ObjRef<engine::Transform> _character;
    engine::ObjRef<engine::Aimer> _aimer;
    float _verticalMaxAngle = 10.0f;    ///< degrees
    float _horizontalMaxAngle = 10.0f;  ///< degrees
    float _maxRange = 10.0f;
    /// The last stick direction; none after a press or release.
    std::optional<glm::vec2> _joystickDirection;

    template <class V>
    void Visit(V& v) {
        v("_aimDummy", _aimDummy);
        v("_joystick", _joystick);
        v("_additiveJoystick", _additiveJoystick);
        v("_character", _character);
        v("_aimer", _aimer);
        v("_verticalMaxAngle", _verticalMaxAngle);
        v("_horizontalMaxAngle", _horizontalMaxAngle);
        v("_maxRange", _maxRange);
    }

    void OnJoystickPressed(bool pressed);
    void OnJoysticAxisChanged(glm::vec2 axis);

    /// The accepted target closest to `aim` in horizontal angle (the earlier on ties), or null.
    engine::AimTarget* FindTarget(glm::vec3 origin, glm::vec3 aim) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Subscription {
        engine::ObjRef<engine::Joystick> Stick;
        engine::ListenerList<bool>::Token Pressed = 0;
        engine::ListenerList<glm::vec2>::Token Axis = 0;
    };
    void Subscribe(Subscription& subscription, engine::Joystick* stick);
    static void Unsubscribe(Subscription& subscription);
    /// One line per controller, naming the first missing part met.
    void ReportMissing(const char* part);

    Subscription _main;
    Subscription _additive;
    bool _reportedMissing = false;
};

}  // namespace game
