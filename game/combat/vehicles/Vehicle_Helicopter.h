#pragma once
/// The helicopter: the move joystick flies it level (forward and strafe), the look joysticks turn
/// it, the up and down buttons lift and lower it. It is moved by its position (a kinematic body),
/// tilts with its speed and stays in the air when left.
#include "engine/content/CallbackList.h"
#include "game/combat/vehicles/Vehicle.h"

#include <glm/vec2.hpp>

namespace game {

class Vehicle_Helicopter : public Vehicle {
public:
    float speedMax = 12.0f;
    float speedStrafeMax = 6.0f;
    float speedAccel = 5.0f;
    float speedVert = 12.0f;
    float turnSpeed = -20.0f;
    float minForwardAngle = -20.0f;
    float maxForwardAngle = 20.0f;
    float maxStrafeAngle = 10.0f;
    engine::ObjRef<engine::Transform> exitPoint;
    engine::CallbackList playerEnter;
    engine::CallbackList playerLeave;
    glm::vec2 currentSpeed{0.0f};  ///< x strafe, y forward
    engine::ObjRef<engine::Transform> oldDriverParent;
    glm::vec3 oldPos{0.0f};
    bool hasDriver = false;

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
        v("speedMax", speedMax);
        v("speedStrafeMax", speedStrafeMax);
        v("speedAccel", speedAccel);
        v("speedVert", speedVert);
        v("turnSpeed", turnSpeed);
        v("minForwardAngle", minForwardAngle);
        v("maxForwardAngle", maxForwardAngle);
        v("maxStrafeAngle", maxStrafeAngle);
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
