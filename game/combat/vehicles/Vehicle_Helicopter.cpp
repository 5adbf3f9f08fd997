/*
 * Flies the helicopter by writing its transform directly. Control eases currentSpeed towards the
 * stick, turns the craft and handles lift; the per-frame update then turns that speed into level
 * movement and tilt. Mounting and dismounting seat the driver, set hasDriver and run the matching
 * callbacks. Without a driver the update clears the speed, and the craft settles towards level
 * roll.
 */
#include "game/combat/vehicles/Vehicle_Helicopter.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/combat/vehicles/VehicleSeat.h"
#include "game/combat/vehicles/VehicleTurret.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

namespace {

// The direction along the ground: its height dropped, scaled to length 1, or zero when it points
// straight up or down.
glm::vec3 Level(glm::vec3 direction) {
    direction.y = 0.0f;
    const float length = glm::length(direction);
    // The threshold avoids dividing by a length close to zero.
    return length > 0.00001f ? direction / length : glm::vec3(0.0f);
}

}  // namespace

// Measured in stick units, not distance per second: a settled stick of (0, 1) gives 1, while the
// craft moves at speedMax.
float Vehicle_Helicopter::Speed() const {
    return glm::length(currentSpeed);
}

void Vehicle_Helicopter::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    playerEnter.Invoke();
}

void Vehicle_Helicopter::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, exitPoint.Get());
    hasDriver = false;
    playerLeave.Invoke();
}

void Vehicle_Helicopter::Control(PlayerInputData input) {
    const float dt = engine::Time::DeltaTime();
    const glm::vec2 target = input.joystickMove.active ? input.joystickMove.direction : glm::vec2(0.0f);
    // Closes a share of the gap per call: at dt 0.02 and speedAccel 5 that is 0.1. The clamp keeps
    // a long frame from overshooting the target.
    currentSpeed += (target - currentSpeed) * std::clamp(dt * speedAccel, 0.0f, 1.0f);
    glm::vec2 c = input.joystickRotate.direction;
    if (input.joystickWeaponAim.active) c += input.joystickWeaponAim.direction;
    if (input.joystickVehicleWeapon1.active) c += input.joystickVehicleWeapon1.direction;
    if (input.joystickVehicleWeapon2.active) c += input.joystickVehicleWeapon2.direction;
    engine::Transform* t = GetTransform();
    // The default turnSpeed is negative, so a stick to the right gives a positive yaw: -(-20) * 1
    // * 0.1 = 2 at dt 0.1.
    t->Rotate(glm::vec3(turnSpeed * c.y * dt, -turnSpeed * c.x * dt, 0.0f));
    // Lift follows the world's up axis whatever the tilt, and holding both buttons cancels out.
    if (input.isHelicopterUp) t->SetPosition(t->Position() + engine::Vec3::Up() * speedVert * dt);
    if (input.isHelicopterDown) t->SetPosition(t->Position() - engine::Vec3::Up() * speedVert * dt);
}

void Vehicle_Helicopter::Start() {
    // Runs the leave callbacks once, so listeners start out as for an empty vehicle.
    playerLeave.Invoke();
}

void Vehicle_Helicopter::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform* t = GetTransform();
    // Levelled axes keep a tilted craft from climbing or sinking as it flies.
    const glm::vec3 f = Level(t->Forward());
    const glm::vec3 r = Level(t->Right());
    t->SetPosition(t->Position() +
                   (f * currentSpeed.y * speedMax + r * currentSpeed.x * speedStrafeMax) * dt);
    // Must come before the roll is worked out, so that an empty craft gets a target roll of 0.
    if (!hasDriver) currentSpeed = glm::vec2(0.0f);
    const glm::vec3 e = t->EulerAngles();
    const float pitch = VehicleTurret::AngleClamp(e.x, minForwardAngle, maxForwardAngle);
    const float roll = currentSpeed.x * -maxStrafeAngle;
    // Blending by dt makes the pitch limits soft: at dt 0.02 the craft covers 2% of the way to the
    // limited pose, so it can pass a limit for a while and is drawn back.
    t->SetRotation(engine::Quat::Lerp(t->Rotation(), engine::Quat::Euler(pitch, e.y, roll), dt));
}

}  // namespace game
