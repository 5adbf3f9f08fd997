/*
 * Walks the robot by moving its transform, with physics used for the jump push. Control turns the
 * hull or the whole robot, eases the throttle, moves along the hull's forward direction and then
 * animates both sides from how far their checkpoints travelled. It aims the top last, and the
 * per-frame update limits the top's pitch and removes any lean. Walking happens inside Control
 * alone, so the robot stops walking when those calls stop.
 */
#include "game/combat/vehicles/Vehicle_WarRobot.h"

#include "engine/core/Time.h"
#include "game/combat/vehicles/VehicleSeat.h"
#include "game/combat/vehicles/VehicleTracks.h"
#include "game/combat/vehicles/VehicleTurret.h"

#include <algorithm>

namespace game {

// A failed part check returns before the base check runs.
bool Vehicle_WarRobot::Validate(const std::string& sPrefix, Mode mode) {
    if (!VehicleTracks::Validate(sPrefix, bodyGO, topGO, animatorL, animatorR, checkPointL, checkPointR))
        return false;
    return Vehicle::Validate(sPrefix, mode);
}

engine::Rigidbody* Vehicle_WarRobot::RB() {
    if (!_rb) _rb = engine::ObjRef<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return _rb.Get();
}

void Vehicle_WarRobot::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    playerEnter.Invoke();
}

void Vehicle_WarRobot::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, exitPoint.Get());
    hasDriver = false;
    playerLeave.Invoke();
}

void Vehicle_WarRobot::Control(PlayerInputData input) {
    const float dt = engine::Time::DeltaTime();
    engine::GameObject* body = bodyGO.Get();
    // A frame of zero length, or a missing hull, skips the whole call, including aiming and the
    // jump.
    if (!body || dt <= 0.0f) return;
    // Both marks must be taken before the turn and the move, or the leg animation would have no
    // earlier position to compare with.
    const glm::vec3 leftBefore = VehicleTracks::Mark(checkPointL);
    const glm::vec3 rightBefore = VehicleTracks::Mark(checkPointR);
    const bool turretHeld = input.joystickRotate.active || input.joystickVehicleWeapon1.active;
    // While a turret stick is held, just the hull turns and the root keeps its heading; otherwise
    // the root turns. Full stick at turnSpeed 20 and dt 0.05 gives 1 degree.
    engine::Transform* turned = turretHeld ? body->GetTransform() : GetTransform();
    turned->Rotate(glm::vec3(0.0f, input.joystickMove.direction.x * turnSpeed * dt, 0.0f));
    const float target = input.joystickMove.active ? input.joystickMove.direction.y : 0.0f;
    // At dt 0.05 and speedAccel 6 the throttle closes 0.3 of the gap: from 0 to 0.3, then 0.51 at
    // full stick.
    currentSpeed += (target - currentSpeed) * std::clamp(dt * speedAccel, 0.0f, 1.0f);
    engine::Transform& hull = *body->GetTransform();
    // Follows the hull, not the root, so the robot walks where its hull faces after turning
    // separately.
    GetTransform()->SetPosition(GetTransform()->Position() + hull.Forward() * currentSpeed * speedMax * dt);
    VehicleTracks::AnimateHullSpace(leftBefore, animatorL.Get(), checkPointL.Get(), hull, dt);
    VehicleTracks::AnimateHullSpace(rightBefore, animatorR.Get(), checkPointR.Get(), hull, dt);
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::Aim(*top->GetTransform(), topTurnSpeed, VehicleTurret::AimInput(input), dt);
    // Every call while the button is held, with no cooldown or ground test: holding it lifts off.
    if (input.isJumpButton)
        if (engine::Rigidbody* rb = RB())
            rb->AddForce(glm::vec3(0.0f, jumpForce, 0.0f), engine::ForceMode::VelocityChange);
}

void Vehicle_WarRobot::Start() {
    // Listeners get the leave event once at start, as if the robot had just been vacated.
    playerLeave.Invoke();
}

void Vehicle_WarRobot::Update() {
    const float dt = engine::Time::DeltaTime();
    // Needs no driver, so the pitch limits also hold for an empty robot.
    if (engine::GameObject* top = topGO.Get())
        VehicleTurret::LimitPitch(*top->GetTransform(), minForwardAngle, maxForwardAngle, dt);
    // The legs cannot balance it: the robot is held upright whether or not anyone drives.
    const glm::vec3 euler = GetTransform()->EulerAngles();
    GetTransform()->SetEulerAngles(glm::vec3(0.0f, euler.y, 0.0f));
}

}  // namespace game
