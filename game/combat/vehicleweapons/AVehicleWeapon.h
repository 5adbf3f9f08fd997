#pragma once
/// A weapon a vehicle carries and the player fires from a vehicle-weapon joystick. It fires along
/// its own forward direction (the vehicle's turret or body aims it) and does its work in its own
/// per-frame update.
#include "engine/scene/Component.h"

namespace game {

class AVehicleWeapon : public engine::Component {
public:
    /// Switches the weapon on or off; it keeps the value until the next write.
    virtual void SetIsFire(bool isFire) = 0;
};

}  // namespace game
