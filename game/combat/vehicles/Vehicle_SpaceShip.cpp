/*
 * Flies a ship through its rigid body. Control eases currentSpeed towards the move stick and
 * rotates the transform at once, while the physics step turns the speed into a velocity along the
 * ship's current axes. Both hooks clear the speed when hasDriver is false. Mounting and
 * dismounting seat the driver and toggle the objects in activeGO.
 */
#include "game/combat/vehicles/Vehicle_SpaceShip.h"

#include "engine/core/Time.h"
#include "game/combat/vehicles/VehicleSeat.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

engine::Rigidbody* Vehicle_SpaceShip::RB() {
    if (!_rb) _rb = engine::ObjRef<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return _rb.Get();
}

// A length in stick units: a settled stick of (0, 1) reads 1, while the body flies at speedMax.
float Vehicle_SpaceShip::Speed() const {
    return glm::length(currentSpeed);
}

void Vehicle_SpaceShip::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    VehicleSeat::SetAllActive(activeGO, true);
}

void Vehicle_SpaceShip::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, exitPoint.Get());
    hasDriver = false;
    VehicleSeat::SetAllActive(activeGO, false);
}

void Vehicle_SpaceShip::Control(PlayerInputData input) {
    const float dt = engine::Time::DeltaTime();
    const glm::vec2 target = input.joystickMove.active ? input.joystickMove.direction : glm::vec2(0.0f);
    // The share is capped at 1, so a long frame lands on the target: dt 0.3 with speedAccel 5
    // would give 1.5 and overshoot.
    currentSpeed += (target - currentSpeed) * std::clamp(dt * speedAccel, 0.0f, 1.0f);
    // The look stick counts without an active test; the held sticks below add to it, so two of
    // them together turn the ship faster.
    glm::vec2 c = input.joystickRotate.direction;
    for (const PlayerInputData::JoystickData* held :
         {&input.joystickWeaponAim, &input.joystickTool1, &input.joystickTool2, &input.joystickVehicleWeapon1,
          &input.joystickVehicleWeapon2})
        if (held->active) c += held->direction;
    // Both roll buttons together cancel to 0. With the default negative turnSpeed, the left one
    // gives a positive angle.
    float z = 0.0f;
    if (input.isSpaceshipRotateL) z += -turnSpeed * dt;
    if (input.isSpaceshipRotateR) z += turnSpeed * dt;
    GetTransform()->Rotate(glm::vec3(turnSpeed * c.y * dt, -turnSpeed * c.x * dt, z));
}

void Vehicle_SpaceShip::Start() {
    // Hides the driven-only objects until someone mounts.
    VehicleSeat::SetAllActive(activeGO, false);
}

void Vehicle_SpaceShip::Update() {
    if (!hasDriver) currentSpeed = glm::vec2(0.0f);
}

void Vehicle_SpaceShip::FixedUpdate() {
    engine::Rigidbody* body = RB();
    if (!body) return;
    // The frame's hook clears the speed of a ship nobody drives, but the physics step of the next
    // frame comes before it: the step clears it too, so the ship stops at the first step.
    if (!hasDriver) currentSpeed = glm::vec2(0.0f);
    const engine::Transform* t = GetTransform();
    // Replaces the whole velocity, the vertical part included, so gravity or a push does not build
    // up from step to step. The axes are not levelled: a ship pointing up climbs.
    body->SetVelocity(t->Forward() * currentSpeed.y * speedMax +
                      t->Right() * currentSpeed.x * speedStrafeMax);
}

}  // namespace game
