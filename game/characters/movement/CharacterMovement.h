#pragma once
/// A character's momentum controller: tuning, running state and the frame's update that turns the
/// move direction and the jump and run keys into the body's velocity. Sits on the character's
/// object with a rigid body, a capsule collider and a CharacterMovementSensor.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/movement/CharacterMovementSensor.h"
#include "game/characters/movement/CharacterMovementState.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/glm.hpp>

namespace game {

class CharacterMovement : public AEcsComponent {
public:
    // Tuning.
    float _movementSpeed = 10.0f;
    float _swimSpeed = 7.0f;
    float RunSpeedMultiplier = 1.4f;
    float JumpSpeed = 10.0f;
    float JumpDuration = 0.2f;  ///< seconds after which a jump whose key is not held ends
    float AirControlRate = 2.0f;
    float ForceFriction = 25.0f;
    float AirFriction = 0.5f;
    float WaterFriction = 25.0f;
    float GroundFriction = 100.0f;
    float Gravity = 30.0f;
    float SlideGravity = 5.0f;
    float SlopeLimit = 80.0f;  ///< degrees
    engine::ObjRef<CharacterMovementSensor> _sensor;

    // Running state.
    bool IsRun = false;
    bool JumpInputIsLocked = false;
    bool JumpKeyWasPressed = false;
    bool JumpKeyWasLetGo = false;
    bool JumpKeyIsPressed = false;
    float CurrentJumpStartTime = 0.0f;  ///< game time of the last jump start, seconds
    /// External push (explosions, hazards), fading at ForceFriction.
    glm::vec3 Force{0.0f};
    glm::vec3 Momentum{0.0f};
    glm::vec3 SavedVelocity{0.0f};          ///< last frame's input velocity plus momentum
    glm::vec3 SavedMovementVelocity{0.0f};  ///< last frame's input velocity
    CharacterMovementState State = CharacterMovementState::Grounded;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<CharacterMovement>(world, entity);
    }
    /// False, with the error prefix + " missing CharacterMovementSensor", when no sensor is set or
    /// on the object.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    /// The sensor set in content, else the one on this object (found once and kept); none on
    /// incomplete content, which then reads as neither grounded nor in water.
    CharacterMovementSensor* Sensor();
    float MovementSpeed();
    bool IsGrounded();
    bool InWater();
    bool IsRisingOrFalling() const;
    bool IsGroundTooSteep();

    /// The rigid body on this object (found once and kept), or none.
    engine::Rigidbody* Body();

    /// The frame's update: input edges, the sensor's probes, the controller, then the body's
    /// velocity. `time` is the game time in seconds, `camera` the swimming basis. Without a sensor
    /// nothing happens (one error line for the character's life).
    void UpdateMovement(glm::vec2 move, bool jumpHeld, bool runPressed, float dt, float time,
                        const engine::Transform* camera);

    // The update's parts, in their order (UpdateMovement runs them with the sensor's probes).

    /// The run toggle and the jump key's edges.
    void UpdateInput(glm::vec2 move, bool jumpHeld, bool runPressed);
    /// After the sensor probed: new state, momentum, jump start, force decay and the saved
    /// velocities. Returns the velocity for the body. `camera` gives the swimming basis (the
    /// character's own when null).
    glm::vec3 UpdateController(glm::vec2 move, float dt, float time, const engine::Transform* camera);

    CharacterMovementState DetermineState(float time);
    void UpdateMomentum(glm::vec2 move, float dt, const engine::Transform* camera);
    /// Carries last frame's walking velocity into the momentum.
    void OnGroundContactLost();
    void OnJumpStart(float time);
    /// Right × x + forward × y of the camera while in water, else of the character; at most
    /// length 1.
    glm::vec3 CalculateMovementDirection(glm::vec2 move, const engine::Transform* camera);
    glm::vec3 CalculateMovementVelocity(glm::vec2 move, const engine::Transform* camera);

    template <class V>
    void Visit(V& v) {
        v("_movementSpeed", _movementSpeed);
        v("_swimSpeed", _swimSpeed);
        v("RunSpeedMultiplier", RunSpeedMultiplier);
        v("JumpSpeed", JumpSpeed);
        v("JumpDuration", JumpDuration);
        v("AirControlRate", AirControlRate);
        v("ForceFriction", ForceFriction);
        v("AirFriction", AirFriction);
        v("WaterFriction", WaterFriction);
        v("GroundFriction", GroundFriction);
        v("Gravity", Gravity);
        v("SlideGravity", SlideGravity);
        v("SlopeLimit", SlopeLimit);
        v("_sensor", _sensor);
    }

private:
    glm::vec3 Up() const { return GetTransform()->Up(); }

    engine::ObjRef<engine::Rigidbody> _rigidbody;
    bool _missingSensorReported = false;
};

}  // namespace game
