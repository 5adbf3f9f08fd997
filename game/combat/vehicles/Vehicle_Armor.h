#pragma once
/// The tank: a hull and a turret on two tracks. The move joystick drives and steers it (the hull
/// alone while the look or first vehicle-weapon joystick is held, so the turret keeps its aim);
/// the look and aim joysticks turn the turret. Its Speed is the throttle.
#include "engine/anim/Animator.h"
#include "engine/content/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "game/combat/vehicles/Vehicle.h"

namespace game {

class Vehicle_Armor : public Vehicle {
public:
    float speedMax = 12.0f;
    float speedAccel = 6.0f;
    float turnSpeed = 20.0f;
    engine::ObjRef<engine::GameObject> bodyGO;
    engine::ObjRef<engine::GameObject> topGO;
    float topTurnSpeed = 50.0f;
    float minForwardAngle = -20.0f;
    float maxForwardAngle = 20.0f;
    engine::ObjRef<engine::Animator> animatorL;
    engine::ObjRef<engine::Transform> checkPointL;
    engine::ObjRef<engine::Animator> animatorR;
    engine::ObjRef<engine::Transform> checkPointR;
    engine::ObjRef<engine::Transform> exitPoint;
    engine::CallbackList playerEnter;
    engine::CallbackList playerLeave;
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
        v("animatorL", animatorL);
        v("checkPointL", checkPointL);
        v("animatorR", animatorR);
        v("checkPointR", checkPointR);
        v("exitPoint", exitPoint);
        v("playerEnter", playerEnter);
        v("playerLeave", playerLeave);
        v("currentSpeed", currentSpeed);
        v("oldDriverParent", oldDriverParent);
        v("oldPos", oldPos);
        v("hasDriver", hasDriver);
    }
};

}  // namespace game
