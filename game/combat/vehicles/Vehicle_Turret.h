/*
 * Holds the settings and seat state of a mountable gun. Mounting fills oldDriverParent and oldPos,
 * which dismounting hands back to the seat helper, so the two calls must come in pairs.
 */
#pragma once
/// A fixed gun: the look and aim joysticks turn its top; it never moves, so its Speed is 0.
#include "engine/content/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "game/combat/vehicles/Vehicle.h"

namespace game {

class Vehicle_Turret : public Vehicle {
public:
    engine::ObjRef<engine::GameObject> topGO;
    float topTurnSpeed = 50.0f;
    // Pitch limits of the top, applied in Update rather than while aiming.
    float minForwardAngle = -20.0f;
    float maxForwardAngle = 20.0f;
    engine::ObjRef<engine::Transform> exitPoint;
    // Run after hasDriver has changed; playerLeave also runs once from Start, with nobody having
    // left.
    engine::CallbackList playerEnter;
    engine::CallbackList playerLeave;
    engine::ObjRef<engine::Transform> oldDriverParent;
    glm::vec3 oldPos{0.0f};
    bool hasDriver = false;

    void OnPlayerMount(VehicleDriver& driver) override;
    void OnPlayerUnmount(VehicleDriver& driver) override;
    void Control(PlayerInputData input) override;
    float Speed() const override { return 0.0f; }
    bool HasDriver() const override { return hasDriver; }

    void Start() override;
    void Update() override;

    // Passes the base fields first, then this class's own under their names, run-time state such
    // as hasDriver included. A field left out here stays unknown to visitors.
    template <class V>
    void Visit(V& v) {
        Vehicle::Visit(v);
        v("topGO", topGO);
        v("topTurnSpeed", topTurnSpeed);
        v("minForwardAngle", minForwardAngle);
        v("maxForwardAngle", maxForwardAngle);
        v("exitPoint", exitPoint);
        v("playerEnter", playerEnter);
        v("playerLeave", playerLeave);
        v("oldDriverParent", oldDriverParent);
        v("oldPos", oldPos);
        v("hasDriver", hasDriver);
    }
};

}  // namespace game
