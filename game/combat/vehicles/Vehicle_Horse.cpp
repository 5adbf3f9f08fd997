/*
 * Rides a horse by one scalar speed. Control raises or lowers it from the stick and starts jumps,
 * and the physics step writes it to the body along the horse's forward direction. The per-frame
 * update feeds it to the animator, counts down the jump cooldown and keeps the horse upright. Swim
 * events change the speed limit, and without a rider the update itself slows the horse to a stop.
 */
#include "game/combat/vehicles/Vehicle_Horse.h"

#include "engine/core/Time.h"
#include "game/combat/vehicles/VehicleSeat.h"

#include <algorithm>

namespace game {

// While no animator is found, the lookup repeats on each call and yields null, so callers test the
// result.
engine::Animator* Vehicle_Horse::animator() {
    if (!_animator) _animator = engine::ObjRef<engine::Animator>(GetComponent<engine::Animator>());
    return _animator.Get();
}

engine::Rigidbody* Vehicle_Horse::RB() {
    if (!_rb) _rb = engine::ObjRef<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return _rb.Get();
}

void Vehicle_Horse::OnPlayerMount(VehicleDriver& driver) {
    driver.GetGameObject()->SetActive(false);
    engine::Transform* seat = playerDummy.Get();
    // Without a saddle point the rider is seated on the horse's own transform.
    VehicleSeat::Sit(*driver.GetTransform(), seat ? *seat : *GetTransform(), oldDriverParent, &oldPos);
    hasDriver = true;
    if (engine::Animator* a = animator()) {
        a->SetBool("IsMounted", true);
        a->SetTrigger("ChangeState");
    }
    VehicleSeat::SetAllActive(activeGO, true);
}

void Vehicle_Horse::OnPlayerUnmount(VehicleDriver& driver) {
    VehicleSeat::Leave(*driver.GetTransform(), oldDriverParent, &oldPos, nullptr);
    hasDriver = false;
    if (engine::Animator* a = animator()) {
        a->SetBool("IsMounted", false);
        a->SetTrigger("ChangeState");
    }
    VehicleSeat::SetAllActive(activeGO, false);
}

// The limit applies at once: a horse at 8 that enters water drops to 2 at the next clamp. The
// lower bound 0 rules out reversing.
void Vehicle_Horse::ClampSpeed() {
    currentSpeed = std::clamp(currentSpeed, 0.0f, isSwim ? speedSwimMax : speedMax);
}

void Vehicle_Horse::Control(PlayerInputData input) {
    const float dt = engine::Time::DeltaTime();
    const PlayerInputData::JoystickData& move = input.joystickMove;
    const bool steering = move.active && move.direction != glm::vec2(0.0f);
    if (steering) {
        const glm::vec3 e = GetTransform()->EulerAngles();
        GetTransform()->SetEulerAngles(glm::vec3(e.x, e.y + turnSpeed * dt * move.direction.x, e.z));
    }
    // Releasing the stick and pulling it back slow the horse alike. At the default 2 per second, a
    // standing horse needs 4 seconds to reach 8.
    if (steering && move.direction.y > 0.0f)
        currentSpeed += speedAccel * dt;
    else
        currentSpeed -= speedBreak * dt;
    ClampSpeed();
    if (input.isJumpButton && currentSpeed > 1.0f && !isSwim && jumpCD <= 0.0f) {
        // VelocityChange ignores the body's mass. Only the upward part of jumpForce lasts, since
        // FixedUpdate overwrites the horizontal velocity.
        if (engine::Rigidbody* body = RB()) body->AddForce(jumpForce, engine::ForceMode::VelocityChange);
        if (engine::Animator* a = animator()) a->SetTrigger("IsJump");
        jumpCD = jumpCooldown;
    }
}

// Leaves currentSpeed alone; the lower limit takes hold at the next ClampSpeed.
void Vehicle_Horse::OnSwimEnter() {
    isSwim = true;
    if (engine::Animator* a = animator()) {
        a->SetBool("IsSwim", true);
        a->SetTrigger("ChangeState");
    }
}

void Vehicle_Horse::OnSwimLeave() {
    isSwim = false;
    if (engine::Animator* a = animator()) {
        a->SetBool("IsSwim", false);
        a->SetTrigger("ChangeState");
    }
}

void Vehicle_Horse::Start() {
    VehicleSeat::SetAllActive(activeGO, false);
}

void Vehicle_Horse::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!hasDriver) {
        currentSpeed -= speedBreak * dt;
        ClampSpeed();
    }
    if (engine::Animator* a = animator()) a->SetFloat("MoveSpeed", currentSpeed);
    // Runs on below zero, which is fine because the jump test asks for zero or less.
    jumpCD -= dt;
    const glm::vec3 e = GetTransform()->EulerAngles();
    // Keeps just the heading, so the forward direction used in FixedUpdate stays level and adds no
    // climb.
    GetTransform()->SetEulerAngles(glm::vec3(0.0f, e.y, 0.0f));
}

void Vehicle_Horse::FixedUpdate() {
    engine::Rigidbody* body = RB();
    if (!body) return;
    const glm::vec3 velocity = body->Velocity();
    // The vertical velocity is carried over; without it each step would wipe out gravity and the
    // jump.
    body->SetVelocity(GetTransform()->Forward() * currentSpeed + glm::vec3(0.0f, velocity.y, 0.0f));
}

}  // namespace game
