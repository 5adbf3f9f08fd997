/*
 * Drives a car through its wheel colliders. Control turns stick and pedals into steering angles,
 * motor torques and brake torques, and the per-frame update then copies the colliders' poses onto
 * the visible wheels. The body's velocity, read through a cached rigid body, decides whether a
 * pedal brakes or drives. Mounting and dismounting flip hasDriver, which gates the skid trails,
 * and dismounting also straightens the wheels and applies a zero drive input.
 */
#include "game/combat/vehicles/Vehicle_Car.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "game/combat/vehicles/VehicleSeat.h"

#include <cmath>

namespace game {

engine::Rigidbody* Vehicle_Car::CarRb() {
    if (!carRb) carRb = engine::ObjRef<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return carRb.Get();
}

// Stops at the first bad wheel, so several bad wheels log one error and the base check is not
// reached. A missing trail passes, because the code that uses trails tests for null.
bool Vehicle_Car::Validate(const std::string& sPrefix, Mode mode) {
    for (const Wheel& wheel : wheels) {
        if (!wheel.wheelModel || !wheel.wheelCollider) {
            engine::Log::Error(sPrefix + " wheels is invalid");
            return false;
        }
    }
    return Vehicle::Validate(sPrefix, mode);
}

// Being const, it cannot fill the cache as CarRb does: until carRb is set, each call looks the
// body up again. Without a body the speed is 0.
float Vehicle_Car::Speed() const {
    const engine::Rigidbody* body = carRb.Get() ? carRb.Get() : GetComponent<engine::Rigidbody>();
    return body ? glm::length(body->Velocity()) : 0.0f;
}

void Vehicle_Car::OnPlayerMount(VehicleDriver& driver) {
    VehicleSeat::Sit(*driver.GetTransform(), *GetTransform(), oldDriverParent, nullptr);
    driver.GetGameObject()->SetActive(false);
    hasDriver = true;
    VehicleSeat::SetAllActive(activeGO, true);
}

void Vehicle_Car::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, nullptr, nullptr);
    hasDriver = false;
    // Straight wheels and no engine: the braking wheels hold the car that nobody drives.
    for (Wheel& wheel : wheels)
        if (engine::WheelCollider* collider = wheel.wheelCollider.Get()) collider->SetSteerAngle(0.0f);
    Move(0.0f);
    VehicleSeat::SetAllActive(activeGO, false);
}

// Moves each wheel 60% of the way to its target angle. With turnMod 1, full input and the default
// 30 degree limit, a straight wheel goes to 18, then 25.2, then 28.08. A negative turnMod steers
// the opposite way.
void Vehicle_Car::Steer(float input) {
    for (Wheel& wheel : wheels) {
        engine::WheelCollider* collider = wheel.wheelCollider.Get();
        if (!collider) continue;
        const float angle = collider->SteerAngle();
        // A fixed share per call, not scaled by time.
        collider->SetSteerAngle(angle +
                                (wheel.turnMod * turnSensitivity * input * maxSteerAngle - angle) * 0.6f);
    }
}

void Vehicle_Car::Move(float input) {
    const engine::Rigidbody* body = CarRb();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    // An input of 0 also counts as backward here, which does no harm because the loop handles 0
    // before it looks at the result.
    const glm::vec3 wanted = GetTransform()->Forward() * (input > 0.0f ? 1.0f : -1.0f);
    // Asked to go against the way it rolls: brake first.
    const bool against =
        glm::dot(velocity, velocity) > 1.0f && engine::Vec3::Angle(wanted, velocity) >= 90.0f;
    for (Wheel& wheel : wheels) {
        engine::WheelCollider* collider = wheel.wheelCollider.Get();
        if (!collider) continue;
        // Set even while braking: rolling forward at 5 with input -1 gives a driven wheel torque
        // -30 and a braking wheel brake torque 50. Once the speed is 1 or less, the brake is
        // released and the reverse torque takes over.
        if (wheel.applyForce) collider->SetMotorTorque(maxAcceleration * input);
        if (!wheel.applyBreak) {
            collider->SetBrakeTorque(0.0f);
            continue;
        }
        if (input == 0.0f) {
            collider->SetBrakeTorque(brakeAcceleration);
            continue;
        }
        collider->SetBrakeTorque(against ? brakeAcceleration : 0.0f);
    }
}

void Vehicle_Car::Control(PlayerInputData input) {
    Steer(input.joystickMove.active ? input.joystickMove.direction.x : 0.0f);
    // The brake wins when both pedals are held.
    const float drive = input.isVehicleBrake ? -1.0f : input.isVehicleAccelerate ? 1.0f : 0.0f;
    Move(drive);
}

void Vehicle_Car::Start() {
    if (engine::Rigidbody* body = CarRb()) body->SetCenterOfMass(_centerOfMass);
    for (Wheel& wheel : wheels)
        if (engine::TrailRenderer* trail = wheel.trail.Get()) trail->Emitting = false;
    VehicleSeat::SetAllActive(activeGO, false);
}

void Vehicle_Car::Update() {
    for (Wheel& wheel : wheels) {
        const engine::WheelCollider* collider = wheel.wheelCollider.Get();
        // A wheel without a collider keeps its model and trail as they are.
        if (!collider) continue;
        if (engine::GameObject* model = wheel.wheelModel.Get()) {
            glm::vec3 position;
            glm::quat rotation;
            collider->GetWorldPose(position, rotation);
            model->GetTransform()->SetPositionAndRotation(position, rotation);
        }
        engine::TrailRenderer* trail = wheel.trail.Get();
        if (!trail) continue;
        engine::WheelHit hit;
        const bool grounded = collider->GetGroundHit(hit);
        // The slip is read only after the ground test, so a wheel in the air leaves no trail. With
        // the default limit 0.2, slips of -0.15 and 0.1 add up to 0.25 and mark the ground.
        trail->Emitting =
            hasDriver && grounded && std::abs(hit.SidewaysSlip) + std::abs(hit.ForwardSlip) > trailValue;
    }
}

}  // namespace game
