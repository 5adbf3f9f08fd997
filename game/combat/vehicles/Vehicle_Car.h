#pragma once
/// A car on wheel colliders: the move joystick steers, the accelerate and brake pedals (or W and S)
/// drive; brake while rolling forward brakes first, then reverses. Skid trails show where the
/// tyres slip while it is driven. Its Speed is the body's speed.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/combat/vehicles/Vehicle.h"

#include <vector>

namespace game {

class Vehicle_Car : public Vehicle {
public:
    /// One wheel: the model that follows its collider, what it does, and its skid trail.
    struct Wheel {
        engine::ObjRef<engine::GameObject> wheelModel;
        engine::ObjRef<engine::WheelCollider> wheelCollider;
        bool applyForce = false;  ///< driven wheel
        bool applyBreak = false;  ///< braking wheel
        float turnMod = 0.0f;     ///< share of the steering angle; 0 does not steer
        engine::ObjRef<engine::TrailRenderer> trail;

        template <class V>
        void Visit(V& v) {
            v("wheelModel", wheelModel);
            v("wheelCollider", wheelCollider);
            v("applyForce", applyForce);
            v("applyBreak", applyBreak);
            v("turnMod", turnMod);
            v("trail", trail);
        }
    };

    float maxAcceleration = 30.0f;
    float brakeAcceleration = 50.0f;
    float turnSensitivity = 1.0f;
    float maxSteerAngle = 30.0f;
    glm::vec3 _centerOfMass{0.0f};
    std::vector<Wheel> wheels;
    float trailValue = 0.2f;
    /// Shown only while driven.
    std::vector<engine::ObjRef<engine::GameObject>> activeGO;
    engine::ObjRef<engine::Rigidbody> carRb;
    engine::ObjRef<engine::Transform> oldDriverParent;
    bool hasDriver = false;

    /// The car's own rigid body, found on first use.
    engine::Rigidbody* CarRb();

    using Vehicle::Validate;
    /// False, with " wheels is invalid", when a wheel lacks its model or collider; then the base check.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    void OnPlayerMount(VehicleDriver& driver) override;
    void OnPlayerUnmount(VehicleDriver& driver) override;
    void Control(PlayerInputData input) override;
    float Speed() const override;
    bool HasDriver() const override { return hasDriver; }

    void Start() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        Vehicle::Visit(v);
        v("maxAcceleration", maxAcceleration);
        v("brakeAcceleration", brakeAcceleration);
        v("turnSensitivity", turnSensitivity);
        v("maxSteerAngle", maxSteerAngle);
        v("_centerOfMass", _centerOfMass);
        v("wheels", wheels);
        v("trailValue", trailValue);
        v("activeGO", activeGO);
        v("carRb", carRb);
        v("oldDriverParent", oldDriverParent);
        v("hasDriver", hasDriver);
    }

private:
    void Steer(float input);
    /// Motor and brake torques of every wheel for a drive input of −1 (brake), 0 or 1.
    void Move(float input);
};

}  // namespace game
