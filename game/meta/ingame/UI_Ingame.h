#pragma once
/// The sandbox's in-game screen as far as the player's controls need it: its joysticks and the
/// flags its buttons set. (Its panels, weapon bar and other controls join with the screen.)
#include "engine/scene/ObjRef.h"
#include "engine/ui/Joystick.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_Ingame : public UIComponent {
public:
    engine::ObjRef<engine::Joystick> MoveJoystick;
    engine::ObjRef<engine::Joystick> RotateJoystick;
    engine::ObjRef<engine::Joystick> ToolJoystickBottom;
    engine::ObjRef<engine::Joystick> ToolJoystickTop;
    engine::ObjRef<engine::Joystick> WeaponAimJoystick;
    engine::ObjRef<engine::Joystick> VehicleWeapon0AimJoystick;
    engine::ObjRef<engine::Joystick> VehicleWeapon1AimJoystick;

    // Set by the screen's buttons; the one-shot ones (run, attack, detonator, delete, mount) are
    // cleared by the input system once read.
    bool IsJumpButtonPressed = false;
    bool IsRunButtonPressed = false;
    bool IsAttackButtonPressed = false;
    bool IsDetonatorButton = false;
    bool IsObjectTurnL = false;
    bool IsObjectTurnR = false;
    bool IsObjectDelete = false;
    bool IsVehicleMount = false;
    bool IsVehicleAccelerate = false;
    bool IsVehicleBrake = false;
    bool IsSpaceshipLeft = false;
    bool IsSpaceshipRight = false;
    bool IsHelicopterUp = false;
    bool IsHelicopterDown = false;

    /// Button hooks for content: the jump button while held, a tap of the run button.
    void SetJumpButton(bool pressed) { IsJumpButtonPressed = pressed; }
    void PressRunButton() { IsRunButtonPressed = true; }

    template <class V>
    void Visit(V& v) {
        v("MoveJoystick", MoveJoystick);
        v("RotateJoystick", RotateJoystick);
        v("ToolJoystickBottom", ToolJoystickBottom);
        v("ToolJoystickTop", ToolJoystickTop);
        v("WeaponAimJoystick", WeaponAimJoystick);
        v("VehicleWeapon0AimJoystick", VehicleWeapon0AimJoystick);
        v("VehicleWeapon1AimJoystick", VehicleWeapon1AimJoystick);
    }
};

}  // namespace game
