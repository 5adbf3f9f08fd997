#pragma once
/// A rideable horse: the move joystick turns it and speeds it up (pulled back it slows down, it
/// never reverses), the jump button makes it leap when it runs; in water it swims slowly and
/// cannot jump. Its body's velocity follows its speed each physics step, gravity kept.
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/characters/swimming/ISwimListener.h"
#include "game/combat/vehicles/Vehicle.h"

#include <vector>

namespace game {

class Vehicle_Horse : public Vehicle, public ISwimListener {
public:
    float speedMax = 8.0f;
    float speedSwimMax = 2.0f;
    float speedAccel = 2.0f;
    float speedBreak = 2.0f;
    float turnSpeed = 2.0f;
    /// The saddle point under which the rider sits.
    engine::ObjRef<engine::Transform> playerDummy;
    glm::vec3 jumpForce{0.0f, 5.0f, 0.0f};
    float jumpCooldown = 1.0f;
    /// Shown only while ridden.
    std::vector<engine::ObjRef<engine::GameObject>> activeGO;
    engine::ObjRef<engine::Animator> _animator;
    engine::ObjRef<engine::Rigidbody> _rb;
    float currentSpeed = 0.0f;
    engine::ObjRef<engine::Transform> oldDriverParent;
    glm::vec3 oldPos{0.0f};
    bool hasDriver = false;
    float jumpCD = 0.0f;  ///< seconds until the next jump is allowed
    bool isSwim = false;

    /// The animator and rigid body of the horse's own object, found on first use.
    engine::Animator* animator();
    engine::Rigidbody* RB();

    void OnPlayerMount(VehicleDriver& driver) override;
    void OnPlayerUnmount(VehicleDriver& driver) override;
    void Control(PlayerInputData input) override;
    float Speed() const override { return currentSpeed; }
    bool HasDriver() const override { return hasDriver; }

    void OnSwimEnter() override;
    void OnSwimLeave() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    template <class V>
    void Visit(V& v) {
        Vehicle::Visit(v);
        v("speedMax", speedMax);
        v("speedSwimMax", speedSwimMax);
        v("speedAccel", speedAccel);
        v("speedBreak", speedBreak);
        v("turnSpeed", turnSpeed);
        v("playerDummy", playerDummy);
        v("jumpForce", jumpForce);
        v("jumpCooldown", jumpCooldown);
        v("activeGO", activeGO);
        v("_animator", _animator);
        v("_rb", _rb);
        v("currentSpeed", currentSpeed);
        v("oldDriverParent", oldDriverParent);
        v("oldPos", oldPos);
        v("hasDriver", hasDriver);
        v("jumpCD", jumpCD);
        v("isSwim", isSwim);
    }

private:
    void ClampSpeed();
};

}  // namespace game
