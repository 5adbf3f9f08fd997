#pragma once
/// The space ship: it flies where it points, the move joystick giving forward and strafe speed,
/// the look and aim joysticks turning it and Q/E (or the roll buttons) rolling it. Its body's
/// velocity is set each physics step.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/combat/vehicles/Vehicle.h"

#include <vector>

#include <glm/vec2.hpp>

namespace game {

class Vehicle_SpaceShip : public Vehicle {
public:
    float speedMax = 12.0f;
    float speedStrafeMax = 6.0f;
    float speedAccel = 5.0f;
    float turnSpeed = -20.0f;
    engine::ObjRef<engine::Transform> exitPoint;
    /// Shown only while driven.
    std::vector<engine::ObjRef<engine::GameObject>> activeGO;
    engine::ObjRef<engine::Rigidbody> _rb;
    glm::vec2 currentSpeed{0.0f};  ///< x strafe, y forward
    engine::ObjRef<engine::Transform> oldDriverParent;
    glm::vec3 oldPos{0.0f};
    bool hasDriver = false;

    /// The ship's own rigid body, found on first use.
    engine::Rigidbody* RB();

    void OnPlayerMount(VehicleDriver& driver) override;
    void OnPlayerUnmount(VehicleDriver& driver) override;
    void Control(PlayerInputData input) override;
    float Speed() const override;
    bool HasDriver() const override { return hasDriver; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    template <class V>
    void Visit(V& v) {
        Vehicle::Visit(v);
        v("speedMax", speedMax);
        v("speedStrafeMax", speedStrafeMax);
        v("speedAccel", speedAccel);
        v("turnSpeed", turnSpeed);
        v("exitPoint", exitPoint);
        v("activeGO", activeGO);
        v("_rb", _rb);
        v("currentSpeed", currentSpeed);
        v("oldDriverParent", oldDriverParent);
        v("oldPos", oldPos);
        v("hasDriver", hasDriver);
    }
};

}  // namespace game
