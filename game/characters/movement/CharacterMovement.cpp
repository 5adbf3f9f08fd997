/*
 * Turns a frame's move direction and keys into one velocity for the rigid body. UpdateMovement
 * takes the input edges, lets the sensor probe ground and water, then runs the controller, which
 * picks the state, updates the momentum for it and starts jumps. While grounded or swimming the
 * walking velocity is added to the momentum afresh; in the other states steering acts on Momentum
 * itself, so OnGroundContactLost hands the walking speed over when the ground is left. Saved
 * velocities and key flags carry over between frames, so the order of the steps matters.
 */
#include "game/characters/movement/CharacterMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace game {

using engine::Vec3;
using MS = CharacterMovementState;

CharacterMovementSensor* CharacterMovement::Sensor() {
    if (!_sensor) _sensor = GetComponent<CharacterMovementSensor>();
    return _sensor.Get();
}

bool CharacterMovement::Validate(const std::string& sPrefix, Mode) {
    if (_sensor || GetComponent<CharacterMovementSensor>()) return true;
    engine::Log::Error(sPrefix + " missing CharacterMovementSensor");
    return false;
}

engine::Rigidbody* CharacterMovement::Body() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

void CharacterMovement::UpdateMovement(glm::vec2 move, bool jumpHeld, bool runPressed, float dt, float time,
                                       const engine::Transform* camera) {
    CharacterMovementSensor* sensor = Sensor();
    if (!sensor) {
        // Incomplete content: this character stands still, the others go on.
        if (!_missingSensorReported)
            engine::Log::Error("CharacterMovement on " + Name() +
                               ": no CharacterMovementSensor; it does not move");
        _missingSensorReported = true;
        return;
    }
    UpdateInput(move, jumpHeld, runPressed);
    // The probes come before the controller, which reads their results. CheckGround still uses the
    // ray length chosen by last frame's controller.
    sensor->CheckGround(dt);
    sensor->CheckWater();
    const glm::vec3 velocity = UpdateController(move, dt, time, camera);
    if (engine::Rigidbody* body = Body()) body->SetVelocity(velocity);
}

float CharacterMovement::MovementSpeed() {
    return InWater() ? _swimSpeed : _movementSpeed;
}

bool CharacterMovement::IsGrounded() {
    const CharacterMovementSensor* sensor = Sensor();
    return sensor && sensor->IsGrounded && !sensor->InWater;
}

bool CharacterMovement::InWater() {
    const CharacterMovementSensor* sensor = Sensor();
    return sensor && sensor->InWater;
}

bool CharacterMovement::IsRisingOrFalling() const {
    return Vec3::Magnitude(Vec3::Project(Momentum, Up())) > 0.001f;
}

bool CharacterMovement::IsGroundTooSteep() {
    if (!IsGrounded()) return true;  // grounded implies a sensor
    return Vec3::Angle(Sensor()->HitNormal, Up()) > SlopeLimit;
}

void CharacterMovement::UpdateInput(glm::vec2 move, bool jumpHeld, bool runPressed) {
    // A toggle, so runPressed must be true only in the frame of the press; held true, it would
    // flip the run each frame.
    if (runPressed) IsRun = !IsRun;
    if (move == glm::vec2(0.0f)) IsRun = false;

    // The edges compare with last frame's JumpKeyIsPressed, so that field is updated last.
    // Releasing the key opens the lock that OnJumpStart set, which gives one jump per press.
    if (jumpHeld && !JumpKeyIsPressed) JumpKeyWasPressed = true;
    if (!jumpHeld && JumpKeyIsPressed) {
        JumpKeyWasLetGo = true;
        JumpInputIsLocked = false;
    }
    JumpKeyIsPressed = jumpHeld;
}

glm::vec3 CharacterMovement::UpdateController(glm::vec2 move, float dt, float time,
                                              const engine::Transform* camera) {
    // Without a sensor the character counts as in the air and gets no ground adjustment.
    CharacterMovementSensor* sensor = Sensor();
    State = DetermineState(time);
    UpdateMomentum(move, dt, camera);

    if ((JumpKeyIsPressed || JumpKeyWasPressed) && !JumpInputIsLocked) {
        // Jumping gets no input velocity below, so the walking speed must enter the momentum here
        // or the jump would lose it.
        if (IsGroundState(State)) OnGroundContactLost();
        OnJumpStart(time);
        State = MS::Jumping;
    }

    const glm::vec3 inputVelocity = (State == MS::Grounded || State == MS::Swimming)
                                        ? CalculateMovementVelocity(move, camera)
                                        : glm::vec3(0.0f);

    // The longer ray holds the character to the ground over steps and dips; during a push the
    // short one lets it lift off. The choice takes effect at the next CheckGround.
    if (sensor)
        sensor->IsUsingExtendedSensorRange = IsGroundState(State) && Vec3::SqrMagnitude(Force) < 1e-10f;

    Force = Vec3::MoveTowards(Force, glm::vec3(0.0f), ForceFriction * dt);
    // Cuts off the tail of a push: with friction 25 and dt 0.02, 0.8 drops to 0.3, whose square
    // 0.09 is below 0.1, so it becomes zero.
    if (Vec3::SqrMagnitude(Force) < 0.1f) Force = glm::vec3(0.0f);

    const glm::vec3 adjustment = sensor ? sensor->CurrentGroundAdjustmentVelocity : glm::vec3(0.0f);
    const glm::vec3 velocity = inputVelocity + Momentum + adjustment + Force;

    SavedVelocity = inputVelocity + Momentum;
    SavedMovementVelocity = CalculateMovementVelocity(move, camera);
    // The edge flags last one frame; left set, they would start or end a later jump.
    JumpKeyWasPressed = false;
    JumpKeyWasLetGo = false;
    return velocity;
}

CharacterMovementState CharacterMovement::DetermineState(float time) {
    const bool rising = IsRisingOrFalling() && Vec3::Dot(Momentum, Up()) > 0.0f;
    const bool grounded = IsGrounded();
    const bool sliding = grounded && IsGroundTooSteep();
    const bool water = InWater();

    // Leaving the ground carries the walking speed into the air first.
    auto lost = [this](MS next) {
        OnGroundContactLost();
        return next;
    };
    // Outside Jumping, water is tested first, because IsGrounded is false in water. Rising comes
    // before the ground tests, so a character moving up with ground still in the ray's reach is
    // not put back into Grounded right after a jump.
    switch (State) {
        case MS::Grounded:
            if (water) return lost(MS::Swimming);
            if (rising) return lost(MS::Rising);
            if (!grounded) return lost(MS::Falling);
            if (sliding) return lost(MS::Sliding);
            return MS::Grounded;
        case MS::Sliding:
            if (water) return lost(MS::Swimming);
            if (rising) return lost(MS::Rising);
            if (!grounded) return lost(MS::Falling);
            if (!sliding) return MS::Grounded;
            return MS::Sliding;
        case MS::Falling:
        case MS::Rising:
            if (water) return MS::Swimming;
            if (rising) return MS::Rising;
            if (grounded && !sliding) return MS::Grounded;
            if (sliding) return MS::Sliding;
            return MS::Falling;
        case MS::Jumping: {
            const bool ended =
                JumpKeyWasLetGo || (time - CurrentJumpStartTime > JumpDuration && !JumpKeyIsPressed);
            if (!ended) return MS::Jumping;
            return water ? MS::Swimming : MS::Rising;
        }
        case MS::Swimming:
            if (water) return MS::Swimming;
            if (rising) return MS::Rising;
            if (sliding) return MS::Sliding;
            if (grounded) return MS::Grounded;
            return MS::Falling;
    }
    return MS::Falling;
}

void CharacterMovement::UpdateMomentum(glm::vec2 move, float dt, const engine::Transform* camera) {
    if (State == MS::Swimming) {
        Momentum = Vec3::MoveTowards(Momentum, glm::vec3(0.0f), WaterFriction * dt);
        return;
    }
    const glm::vec3 up = Up();
    glm::vec3 vertical = Vec3::Project(Momentum, up);
    glm::vec3 horizontal = Momentum - vertical;

    vertical -= up * Gravity * dt;
    // Drops the fall speed on landing and keeps gravity from piling up while standing.
    if (State == MS::Grounded && Vec3::Dot(vertical, up) < 0.0f) vertical = glm::vec3(0.0f);

    if (IsAirState(State)) {
        glm::vec3 v = CalculateMovementVelocity(move, camera);
        const float speed = MovementSpeed();
        // The limit leaves out the run multiplier, so a leap from a run at 14 against a speed of
        // 10 comes in here and keeps its pace, less friction. Otherwise steering builds up to the
        // limit: with dt 0.02, 9.8 plus 0.4 is clamped to 10.
        if (Vec3::Magnitude(horizontal) > speed) {
            // Faster than walking on momentum: steering may turn the motion but adds no speed.
            const glm::vec3 along = Vec3::Normalized(horizontal);
            if (Vec3::Dot(v, along) > 0.0f) v -= Vec3::Project(v, along);
            horizontal += v * dt * AirControlRate * 0.25f;
        } else {
            horizontal += v * dt * AirControlRate;
            horizontal = Vec3::ClampMagnitude(horizontal, speed);
        }
    }

    // Sliding needs ground under the character, so a sensor; without one the ground is flat.
    const CharacterMovementSensor* sensor = Sensor();
    const glm::vec3 groundNormal = sensor ? sensor->HitNormal : up;
    if (State == MS::Sliding) {
        // The flattened ground normal points downhill. Taking that direction out of the steering
        // leaves only sideways control, so input can neither climb the slope nor speed up the
        // slide. On level ground the flattened normal is zero, and normalizing it would give NaN.
        glm::vec3 downhill = Vec3::ProjectOnPlane(groundNormal, up);
        downhill = Vec3::Magnitude(downhill) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(downhill);
        glm::vec3 v = CalculateMovementVelocity(move, camera);
        v -= Vec3::Project(v, downhill);
        horizontal += v * dt;
    }

    horizontal = Vec3::MoveTowards(horizontal, glm::vec3(0.0f),
                                   (State == MS::Grounded ? GroundFriction : AirFriction) * dt);
    Momentum = horizontal + vertical;

    if (State == MS::Sliding) {
        Momentum = Vec3::ProjectOnPlane(Momentum, groundNormal);
        if (Vec3::Dot(Momentum, up) > 0.0f) Momentum -= Vec3::Project(Momentum, up);
        const glm::vec3 slide = Vec3::Normalized(Vec3::ProjectOnPlane(-up, groundNormal));
        Momentum += slide * SlideGravity * dt;
    }
    if (State == MS::Jumping) {
        // Replaces the vertical part instead of adding to it, so the rise stays at JumpSpeed and
        // gravity has no effect while the state is Jumping.
        Momentum -= Vec3::Project(Momentum, up);
        Momentum += up * JumpSpeed;
    }
}

// Adds only what the momentum lacks in the walking direction, so speed is not counted twice.
// Walking at 5 with 3 already along it adds 2; with 6 along it adds nothing; with 3 against it the
// full 5 is added, leaving 2.
void CharacterMovement::OnGroundContactLost() {
    glm::vec3 v = SavedMovementVelocity;
    if (Momentum != glm::vec3(0.0f)) {
        const glm::vec3 p =
            Vec3::Magnitude(v) < 0.00001f ? glm::vec3(0.0f) : Vec3::Project(Momentum, glm::normalize(v));
        const float d = Vec3::Dot(Vec3::Normalized(p), Vec3::Normalized(v));
        if (Vec3::SqrMagnitude(p) >= Vec3::SqrMagnitude(v) && d > 0.0f)
            v = glm::vec3(0.0f);
        else if (d > 0.0f)
            v -= p;
    }
    Momentum += v;
}

void CharacterMovement::OnJumpStart(float time) {
    Momentum += Up() * JumpSpeed;
    CurrentJumpStartTime = time;
    JumpInputIsLocked = true;
}

glm::vec3 CharacterMovement::CalculateMovementDirection(glm::vec2 move, const engine::Transform* camera) {
    // The camera's axes include its pitch, so in water the character can swim up or down where the
    // camera looks.
    const engine::Transform* basis = (InWater() && camera) ? camera : GetTransform();
    glm::vec3 direction = basis->Right() * move.x + basis->Forward() * move.y;
    // Only shortens: a diagonal of (1, 1) comes down from 1.41 to 1, while an input of 0.5 stays
    // at half speed.
    if (Vec3::Magnitude(direction) > 1.0f) direction = glm::normalize(direction);
    return direction;
}

glm::vec3 CharacterMovement::CalculateMovementVelocity(glm::vec2 move, const engine::Transform* camera) {
    return CalculateMovementDirection(move, camera) * MovementSpeed() * (IsRun ? RunSpeedMultiplier : 1.0f);
}

}  // namespace game
