#pragma once
/// The one record all of the player's controls meet in. An event-bus singleton that lives for the
/// scene: rewritten every frame by the input system, only read by everything else.
#include <glm/vec2.hpp>

namespace game {

struct PlayerInputData {
    struct JoystickData {
        bool active = false;  ///< held
        glm::vec2 direction{0.0f, 0.0f};

        friend bool operator==(const JoystickData&, const JoystickData&) = default;

        template <class V>
        void Visit(V& v) {
            v("active", active);
            v("direction", direction);
        }
    };

    JoystickData joystickMove;  ///< x right, y forward
    JoystickData joystickRotate;
    JoystickData joystickTool1;
    JoystickData joystickTool2;
    JoystickData joystickWeaponAim;
    JoystickData joystickVehicleWeapon1;
    JoystickData joystickVehicleWeapon2;
    bool isJumpButton = false;       ///< held
    bool isRunButton = false;        ///< one frame
    bool isAttackButton = false;     ///< one frame
    bool isDetonatorButton = false;  ///< one frame
    bool isObjectRotateR = false;
    bool isObjectRotateL = false;
    bool isObjectDelete = false;
    bool isVehicleMount = false;  ///< one frame
    bool isVehicleAccelerate = false;
    bool isVehicleBrake = false;
    bool isSpaceshipRotateL = false;
    bool isSpaceshipRotateR = false;
    bool isHelicopterUp = false;
    bool isHelicopterDown = false;

    friend bool operator==(const PlayerInputData&, const PlayerInputData&) = default;

    template <class V>
    void Visit(V& v) {
        v("joystickMove", joystickMove);
        v("joystickRotate", joystickRotate);
        v("joystickTool1", joystickTool1);
        v("joystickTool2", joystickTool2);
        v("joystickWeaponAim", joystickWeaponAim);
        v("joystickVehicleWeapon1", joystickVehicleWeapon1);
        v("joystickVehicleWeapon2", joystickVehicleWeapon2);
        v("isJumpButton", isJumpButton);
        v("isRunButton", isRunButton);
        v("isAttackButton", isAttackButton);
        v("isDetonatorButton", isDetonatorButton);
        v("isObjectRotateR", isObjectRotateR);
        v("isObjectRotateL", isObjectRotateL);
        v("isObjectDelete", isObjectDelete);
        v("isVehicleMount", isVehicleMount);
        v("isVehicleAccelerate", isVehicleAccelerate);
        v("isVehicleBrake", isVehicleBrake);
        v("isSpaceshipRotateL", isSpaceshipRotateL);
        v("isSpaceshipRotateR", isSpaceshipRotateR);
        v("isHelicopterUp", isHelicopterUp);
        v("isHelicopterDown", isHelicopterDown);
    }
};

/// On the player's entity: blank the player's input every frame; with IgnoreRotation the look
/// joystick still works.
struct LockInput {
    bool IgnoreRotation = false;

    template <class V>
    void Visit(V& v) {
        v("IgnoreRotation", IgnoreRotation);
    }
};

}  // namespace game
