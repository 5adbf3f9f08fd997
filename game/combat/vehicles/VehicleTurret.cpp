/*
 * Turns a gun by joystick and keeps its pitch near its limits. A caller feeds AimInput's sum to
 * Aim, which may take the pitch past the limits; LimitPitch, run each frame, eases it back.
 */
#include "game/combat/vehicles/VehicleTurret.h"

#include "engine/scene/Math.h"

#include <algorithm>

namespace game::VehicleTurret {

float AngleClamp(float val, float min, float max) {
    // 350 becomes −10 and stays inside limits of −20 to 20, while 200 becomes −160 and is held at
    // −20.
    if (val > 180.0f) val -= 360.0f;
    return val < min ? min : (val > max ? max : val);
}

glm::vec2 AimInput(const PlayerInputData& input) {
    glm::vec2 a = input.joystickRotate.direction;
    if (input.joystickWeaponAim.active) a += input.joystickWeaponAim.direction;
    if (input.joystickVehicleWeapon1.active) a += input.joystickVehicleWeapon1.direction;
    if (input.joystickVehicleWeapon2.active) a += input.joystickVehicleWeapon2.direction;
    return a;
}

void Aim(engine::Transform& top, float turnSpeed, glm::vec2 a, float dt) {
    top.Rotate(glm::vec3(turnSpeed * a.y * dt, -turnSpeed * a.x * dt, 0.0f));
    const glm::vec3 euler = top.LocalEulerAngles();
    top.SetLocalEulerAngles(glm::vec3(euler.x, euler.y, 0.0f));
}

void LimitPitch(engine::Transform& top, float minAngle, float maxAngle, float dt) {
    const glm::vec3 euler = top.LocalEulerAngles();
    const glm::quat limited = engine::Quat::Euler(AngleClamp(euler.x, minAngle, maxAngle), euler.y, 0.0f);
    // At dt 0.02 the gun goes a tenth of the way; from dt 0.2 on the factor is capped at 1, so a
    // long frame cannot overshoot the limit.
    top.SetLocalRotation(engine::Quat::Lerp(top.LocalRotation(), limited, std::clamp(dt * 5.0f, 0.0f, 1.0f)));
}

}  // namespace game::VehicleTurret
