/*
 * Checks and stores a wheel's settings, and turns the state the physics world keeps for it into
 * ground hits, a drawable pose and a spin rate. Visit hands out the fields directly, past the
 * setters, so enabling runs the stored values through the checks before the wheel joins the world.
 * As a friend, the world owns the hit, travel, spin and body, which are read here between steps.
 * The stored epoch tells whether this wheel belongs to the present world; the destructor and the
 * body query both depend on it.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinRadius = 0.01f;
constexpr float kMinMass = 0.01f;
// Tyres hold less across than along before they slide.
constexpr WheelFriction kSidewaysDefaults{0.25f, 1.0f, 0.6f, 0.7f, 1.0f};

bool Finite(float f) {
    return std::isfinite(f);
}

// A non-negative finite value, or `fallback` with one warning naming the field.
float NonNegative(const WheelCollider& w, const char* field, float value, float fallback) {
    // Zero passes, so a wheel may have no damping or no suspension travel.
    if (Finite(value) && value >= 0.0f) return value;
    Log::Warning("WheelCollider on '{}': {} {} is not a finite non-negative number; set to {}", w.Name(),
                 field, value, fallback);
    return fallback;
}

WheelFriction CheckedFriction(const WheelCollider& w, const char* field, WheelFriction f,
                              const WheelFriction& defaults) {
    // The two slips may be equal, which makes the grip drop at once instead of along a slope. One
    // bad field replaces the whole curve, so values from two curves are never mixed.
    const bool ok = Finite(f.gripSlip) && Finite(f.grip) && Finite(f.slideSlip) && Finite(f.slideGrip) &&
                    Finite(f.stiffness) && f.gripSlip >= 0.0f && f.slideSlip >= f.gripSlip &&
                    f.grip >= 0.0f && f.slideGrip >= 0.0f && f.stiffness >= 0.0f;
    if (ok) return f;
    Log::Warning(
        "WheelCollider on '{}': {} is not a rising slip range with non-negative grips; the defaults "
        "are used",
        w.Name(), field);
    return defaults;
}

}  // namespace

float WheelFriction::GripAt(float slip) const {
    const float s = std::abs(slip);
    float share = grip;
    // Testing the slide range first means the division runs only for a slip strictly between the
    // two limits, so its divisor is positive even for a curve whose limits are equal. With the
    // default forward curve, slip 0.6 gives 1 + (0.5 - 1) * 0.2 / 0.4 = 0.75.
    if (s >= slideSlip)
        share = slideGrip;
    else if (s > gripSlip)
        share = grip + (slideGrip - grip) * (s - gripSlip) / (slideSlip - gripSlip);
    return share * stiffness;
}

Collider* WheelHit::GetCollider() const {
    return ColliderRef.Get();
}

WheelCollider::~WheelCollider() {
    // Without a matching epoch the wheel is not registered with the present world, and there is
    // nothing to take out of it.
    if (_epoch == detail::WorldImpl::Get().Epoch()) detail::WorldImpl::Get().RemoveWheel(*this);
}

void WheelCollider::SetRadius(float radius) {
    // The finite test is needed beside the comparison: NaN compares false and would slip through.
    // Infinity also ends at the minimum.
    if (!Finite(radius) || radius < kMinRadius) {
        Log::Warning("WheelCollider on '{}': radius {} is not positive and finite; clamped to {}", Name(),
                     radius, kMinRadius);
        radius = kMinRadius;
    }
    _radius = radius;
}

void WheelCollider::SetMass(float mass) {
    if (!Finite(mass) || mass < kMinMass) {
        Log::Warning("WheelCollider on '{}': mass {} is not positive and finite; clamped to {}", Name(), mass,
                     kMinMass);
        mass = kMinMass;
    }
    _mass = mass;
}

void WheelCollider::SetWheelDampingRate(float rate) {
    _wheelDampingRate = NonNegative(*this, "wheel damping rate", rate, 0.0f);
}

void WheelCollider::SetSuspensionDistance(float distance) {
    _suspensionDistance = NonNegative(*this, "suspension distance", distance, 0.0f);
}

void WheelCollider::SetSuspensionSpring(const WheelSuspension& suspension) {
    _suspensionSpring = suspension;
    _suspensionSpring.spring = NonNegative(*this, "suspension spring", suspension.spring, 0.0f);
    _suspensionSpring.damper = NonNegative(*this, "suspension damper", suspension.damper, 0.0f);
    if (!Finite(suspension.targetPosition) || suspension.targetPosition < 0.0f ||
        suspension.targetPosition > 1.0f) {
        Log::Warning("WheelCollider on '{}': target position {} is not within 0..1; clamped", Name(),
                     suspension.targetPosition);
        // Clamping cannot repair NaN, so any non-finite target becomes the middle of the travel;
        // 1.4 becomes 1 and -0.2 becomes 0.
        _suspensionSpring.targetPosition =
            Finite(suspension.targetPosition) ? std::clamp(suspension.targetPosition, 0.0f, 1.0f) : 0.5f;
    }
}

void WheelCollider::SetForwardFriction(const WheelFriction& friction) {
    _forwardFriction = CheckedFriction(*this, "forward friction", friction, WheelFriction{});
}

void WheelCollider::SetSidewaysFriction(const WheelFriction& friction) {
    // The fallback repeats the initial value of _sidewaysFriction in the header, so the two must
    // change together.
    _sidewaysFriction = CheckedFriction(*this, "sideways friction", friction, kSidewaysDefaults);
}

void WheelCollider::SetCenter(glm::vec3 center) {
    if (!detail::Finite(center)) {
        Log::Warning("WheelCollider on '{}': centre is not finite; it stays as it was", Name());
        return;
    }
    _center = center;
}

void WheelCollider::SetMotorTorque(float torque) {
    if (!Finite(torque)) {
        Log::Warning("WheelCollider on '{}': motor torque {} is not finite; ignored", Name(), torque);
        return;
    }
    _motorTorque = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
    if (!Finite(torque)) {
        Log::Warning("WheelCollider on '{}': brake torque {} is not finite; ignored", Name(), torque);
        return;
    }
    _brakeTorque = std::max(0.0f, torque);
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (!Finite(degrees)) {
        Log::Warning("WheelCollider on '{}': steer angle {} is not finite; ignored", Name(), degrees);
        return;
    }
    _steerAngle = degrees;
}

void WheelCollider::CheckSettings() {
    SetRadius(_radius);
    SetMass(_mass);
    SetWheelDampingRate(_wheelDampingRate);
    SetSuspensionDistance(_suspensionDistance);
    SetSuspensionSpring(_suspensionSpring);
    SetForwardFriction(_forwardFriction);
    SetSidewaysFriction(_sidewaysFriction);
    SetCenter(_center);
    // The setters for these three refuse a bad value by keeping the stored one, which here would
    // be the bad value itself, so they are reset to 0 directly.
    if (!Finite(_motorTorque)) _motorTorque = 0.0f;
    if (!Finite(_steerAngle)) _steerAngle = 0.0f;
    _brakeTorque = Finite(_brakeTorque) ? std::max(0.0f, _brakeTorque) : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_grounded) return false;
    hit = _hit;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform* t = GetTransform();
    const glm::quat frame = t->Rotation();
    // The centre is an object-space point, but the travel is only rotated, so the object's scale
    // does not stretch it.
    position = t->TransformPoint(_center) - frame * glm::vec3(0.0f, _travel, 0.0f);
    const glm::quat steer = glm::angleAxis(glm::radians(_steerAngle), glm::vec3(0.0f, 1.0f, 0.0f));
    // Rolling forward turns the top of the wheel forward: a positive turn about +X.
    const glm::quat roll = glm::angleAxis(_rolled, glm::vec3(1.0f, 0.0f, 0.0f));
    // The rightmost turn applies first: the wheel rolls about its axle, then steers, then follows
    // the object. With roll and steer swapped, the steering axis would turn over with the wheel.
    rotation = glm::normalize(frame * steer * roll);
}

float WheelCollider::Rpm() const {
    // Radians per second to turns per minute: a spin of 10 gives about 95.5.
    return _spin * 60.0f / glm::two_pi<float>();
}

Rigidbody* WheelCollider::AttachedRigidbody() const {
    // A body reference left from an earlier world is not handed out.
    return _epoch == detail::WorldImpl::Get().Epoch() ? _body.Get() : nullptr;
}

void WheelCollider::OnEnable() {
    // Has to come before the travel is copied, or a negative suspension distance would place the
    // hub above its centre.
    CheckSettings();
    // Until its first step finds the ground the wheel hangs at full travel.
    _travel = _suspensionDistance;
    detail::WorldImpl::Get().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    detail::WorldImpl::Get().RemoveWheel(*this);
    // Cleared so that ground queries fail while disabled, rather than returning the last contact.
    _grounded = false;
    _body = nullptr;
}

}  // namespace engine
