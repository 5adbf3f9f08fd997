/*
 * Drives the tank from a player-input record and seats or releases its driver. Mounting saves the
 * parent and seat position that unmounting reads back, so the two must come in pairs. Control
 * moves the tank, its tracks and its turret; Update eases the turret's pitch back within its
 * limits, with or without a driver.
 */
#include "game/combat/vehicles/Vehicle_Armor.h"

#include "engine/core/Time.h"
#include "game/combat/vehicles/VehicleSeat.h"
#include "game/combat/vehicles/VehicleTracks.h"
#include "game/combat/vehicles/VehicleTurret.h"

#include <algorithm>

namespace game {

bool Vehicle_Armor::Validate(const std::string& sPrefix, Mode mode) {
    if (!VehicleTracks::Validate(sPrefix, bodyGO, topGO, animatorL, animatorR, checkPointL, checkPointR))
        return false;
    return Vehicle::Validate(sPrefix, mode);
}

void Vehicle_Armor::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    playerEnter.Invoke();
}

void Vehicle_Armor::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, exitPoint.Get());
    hasDriver = false;
    playerLeave.Invoke();
    if (engine::Animator* left = animatorL.Get()) left->SetFloat("AnimSpeed", 0.0f);
    if (engine::Animator* right = animatorR.Get()) right->SetFloat("AnimSpeed", 0.0f);
    // Without this the next driver would start at the old speed, and the engine pitch, which
    // follows Speed, would stay up.
    currentSpeed = 0.0f;
}

void Vehicle_Armor::Control(PlayerInputData input) {
    const float dt = engine::Time::DeltaTime();
    engine::GameObject* body = bodyGO.Get();
    if (!body || dt <= 0.0f) return;
    const glm::vec3 leftBefore = VehicleTracks::Mark(checkPointL);
    const glm::vec3 rightBefore = VehicleTracks::Mark(checkPointR);
    const bool turretHeld = input.joystickRotate.active || input.joystickVehicleWeapon1.active;
    engine::Transform* turned = turretHeld ? body->GetTransform() : GetTransform();
    turned->Rotate(glm::vec3(0.0f, input.joystickMove.direction.x * turnSpeed * dt, 0.0f));
    const float target = input.joystickMove.active ? input.joystickMove.direction.y : 0.0f;
    // Closes part of the gap each frame: speedAccel 6 and dt 0.02 make a step of 0.12, so a target
    // of 1 from rest gives 0.12, then 0.2256. The clamp keeps a long frame from overshooting the
    // target.
    currentSpeed += (target - currentSpeed) * std::clamp(dt * speedAccel, 0.0f, 1.0f);
    // The whole tank moves, but along the hull's forward, as the hull may have been turned apart
    // from the root.
    GetTransform()->SetPosition(GetTransform()->Position() +
                                body->GetTransform()->Forward() * currentSpeed * speedMax * dt);
    VehicleTracks::AnimateOwnSpace(leftBefore, animatorL.Get(), checkPointL.Get(), dt);
    VehicleTracks::AnimateOwnSpace(rightBefore, animatorR.Get(), checkPointR.Get(), dt);
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::Aim(*top->GetTransform(), topTurnSpeed, VehicleTurret::AimInput(input), dt);
}

void Vehicle_Armor::Start() {
    // Fires the leave callbacks once at start, so what they set up does not wait for a first
    // unmount.
    playerLeave.Invoke();
}

void Vehicle_Armor::Update() {
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::LimitPitch(*top->GetTransform(), minForwardAngle, maxForwardAngle,
                                  engine::Time::DeltaTime());
}

}  // namespace game
