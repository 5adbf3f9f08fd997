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
};

/// On the player's entity: blank the player's input every frame; with IgnoreRotation the look
/// joystick still works.
struct LockInput {
    bool IgnoreRotation = false;
};

}  // namespace game
