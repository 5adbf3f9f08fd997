#pragma once
/// The war robot: the tank's controls on two legs, a jump that pushes it up on every frame the
/// button is held, and a per-frame hook that keeps it upright, driven or not. Its Speed is the
/// throttle, kept after the driver gets out (it no longer moves then).
#include "engine/anim/Animator.h"
#include "engine/content/CallbackList.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/combat/vehicles/Vehicle.h"

namespace game {

class Vehicle_WarRobot : public Vehicle {
public:
    float speedMax = 12.0f;
    float speedAccel = 6.0f;
    float turnSpeed = 20.0f;
    engine::ObjRef<engine::GameObject> bodyGO;
    engine::ObjRef<engine::GameObject> topGO;
    float topTurnSpeed = 50.0f;
    float minForwardAngle = -20.0f;
    float maxForwardAngle = 20.0f;
    float jumpForce = 2.0f;
    engine::ObjRef<engine::Animator> animatorL;
    engine::ObjRef<engine::Transform> checkPointL;
    engine::ObjRef<engine::Animator> animatorR;
    engine::ObjRef<engine::Transform> checkPointR;
    engine::ObjRef<engine::Transform> exitPoint;
    engine::CallbackList playerEnter;
    engine::CallbackList playerLeave;
    engine::ObjRef<engine::Rigidbody> _rb;
    float currentSpeed = 0.0f;
    engine::ObjRef<engine::Transform> oldDriverParent;
    glm::vec3 oldPos{0.0f};
    bool hasDriver = false;

    using Vehicle::Validate;
    /// Hull, turret, both track animators and checkpoints must be set, then the base check.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    void OnPlayerMount(VehicleDriver& driver) override;
    void OnPlayerUnmount(VehicleDriver& driver) override;
    void Control(PlayerInputData input) override;
    float Speed() const override { return currentSpeed; }
    bool HasDriver() const override { return hasDriver; }

    /// The robot's own rigid body, found on first use.
    engine::Rigidbody* RB();

    void Start() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        Vehicle::Visit(v);
        v("speedMax", speedMax);
        v("speedAccel", speedAccel);
        v("turnSpeed", turnSpeed);
        v("bodyGO", bodyGO);
        v("topGO", topGO);
        v("topTurnSpeed", topTurnSpeed);
        v("minForwardAngle", minForwardAngle);
        v("maxForwardAngle", maxForwardAngle);
        v("jumpForce", jumpForce);
        v("animatorL", animatorL);
        v("checkPointL", checkPointL);
        v("animatorR", animatorR);
        v("checkPointR", checkPointR);
        v("exitPoint", exitPoint);
        v("playerEnter", playerEnter);
        v("playerLeave", playerLeave);
        v("_rb", _rb);
        v("currentSpeed", currentSpeed);
        v("oldDriverParent", oldDriverParent);
        v("oldPos", oldPos);
        v("hasDriver", hasDriver);
    }
};

}  // namespace game
