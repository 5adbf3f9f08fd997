/*
 * Keeps a body's settings in the component and passes changes to the physics world, which holds a
 * record for it from OnEnable to OnDisable unless the world is reset. Most methods ask Record()
 * first: with a record they act on the Bullet body, without one they fall back to stored fields or
 * the transform, or do nothing. Forces are not applied at once but summed in _pending for the next
 * step. Vectors and rotations from callers are checked for finiteness before they are used, so NaN
 * does not reach the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using detail::ToBt;
using detail::ToGlm;

// Lower bound for mass, which keeps the inverse mass finite and at most 10000.
constexpr float kMinMass = 1e-4f;

}  // namespace

// The _record test comes first, so a body that never joined does not touch the world here.
// Record() then asks the world itself, which may have forgotten the body in a reset.
Rigidbody::~Rigidbody() {
    if (_record && Record()) detail::WorldImpl::Get().RemoveBody(*this);
}

// The stored _record only tells that a lookup is worthwhile; the world's answer is what counts, so
// callers must handle null even after the body was added.
detail::BodyRecord* Rigidbody::Record() const {
    return _record ? detail::WorldImpl::Get().RecordOf(*this) : nullptr;
}

bool Rigidbody::CheckFinite(glm::vec3 v, const char* what) const {
    if (detail::Finite(v)) return true;
    Log::Warning("Rigidbody on '{}': {} ({}, {}, {}) is not finite; ignored", Name(), what, v.x, v.y, v.z);
    return false;
}

bool Rigidbody::CheckFinite(glm::quat q, const char* what) const {
    // A quaternion of nearly zero length is refused as well, because callers normalize it and
    // would divide by almost zero.
    if (detail::Finite(q) && glm::dot(q, q) > 1e-12f) return true;
    Log::Warning("Rigidbody on '{}': {} is not a finite rotation; ignored", Name(), what);
    return false;
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison is also true for NaN, so 0, -3, NaN and infinity all end up as
    // kMinMass.
    if (!(mass >= kMinMass) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on '{}': mass {} is not positive and finite; clamped to {}", Name(), mass,
                     kMinMass);
        mass = kMinMass;
    }
    if (mass == _mass) return;
    _mass = mass;
    // The second argument is true for changes of mass and centre of mass, and false for the other
    // settings in this class.
    detail::WorldImpl::Get().BodyChanged(*this, true);
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on '{}': drag {} is not a finite non-negative number; set to 0", Name(),
                     drag);
        drag = 0.0f;
    }
    _drag = drag;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on '{}': angular drag {} is not a finite non-negative number; set to 0",
                     Name(), drag);
        drag = 0.0f;
    }
    _angularDrag = drag;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == _constraints) return;
    _constraints = constraints;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

// Only the three rotation bits change. With FreezePositionX (2) set, freezing gives 2 | 112 = 114,
// and unfreezing gives 114 & 14 = 2, as operator~ keeps just the bits of FreezeAll.
void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? _constraints | RigidbodyConstraints::FreezeRotation
                          : _constraints & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
    if (mode == _detection) return;
    _detection = mode;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    // An enum can carry any integer cast to it, so an unknown mode is turned into None before it
    // is stored.
    if (mode != RigidbodyInterpolation::None && mode != RigidbodyInterpolation::Interpolate) {
        Log::Warning("Rigidbody on '{}': interpolation {} is not a mode; set to None", Name(), int(mode));
        mode = RigidbodyInterpolation::None;
    }
    _interpolation = mode;
    // Without a record the mode is just stored in the field.
    if (detail::BodyRecord* r = Record())
        detail::WorldImpl::Get().SetInterpolated(*r, mode == RigidbodyInterpolation::Interpolate);
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    // Negative limits become 0, while NaN and infinity fall back to 7 instead of lifting the
    // limit.
    _maxAngularVelocity = std::isfinite(limit) ? std::max(0.0f, limit) : 7.0f;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

// The live Bullet value wins; _velocity answers only while there is no record.
glm::vec3 Rigidbody::Velocity() const {
    if (const detail::BodyRecord* r = Record()) return ToGlm(r->Body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (!CheckFinite(velocity, "velocity")) return;
    detail::BodyRecord* r = Record();
    if (!r) {
        // Kept in the field, where Velocity() reads it until the body has a record.
        _velocity = velocity;
        return;
    }
    if (r->Kinematic) return;  // a kinematic body moves only as game code moves it
    // The linear factor removes motion along locked axes: (3, 4, 5) with factor (1, 0, 1) becomes
    // (3, 0, 5).
    r->Body->setLinearVelocity(ToBt(velocity * ToGlm(r->Body->getLinearFactor())));
    // Bullet does not move a sleeping body, so a nonzero velocity must wake it. Setting zero
    // leaves a sleeping body asleep.
    if (glm::dot(velocity, velocity) > 0.0f) r->Body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (const detail::BodyRecord* r = Record()) return ToGlm(r->Body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (!CheckFinite(velocity, "angular velocity")) return;
    detail::BodyRecord* r = Record();
    if (!r) {
        _angularVelocity = velocity;
        return;
    }
    if (r->Kinematic) return;
    r->Body->setAngularVelocity(ToBt(velocity * ToGlm(r->Body->getAngularFactor())));
    if (glm::dot(velocity, velocity) > 0.0f) r->Body->activate(true);
}

// Adds the spin's share, angular velocity × lever arm. Turning at (0, 0, 2) rad/s, a point 3 m
// along X from the centre of mass gains (0, 6, 0).
glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// The transform of an interpolated body may show a pose between two steps, so a built, non-idle
// body answers with its physics pose.
glm::vec3 Rigidbody::Position() const {
    // Until its first build the body stands where its transform is.
    if (const detail::BodyRecord* r = Record(); r && r->Built && !r->Idle)
        return detail::WorldImpl::Get().ObjectPose(*r).P;
    return GetTransform()->Position();
}

glm::quat Rigidbody::Rotation() const {
    // Until its first build the body stands where its transform is.
    if (const detail::BodyRecord* r = Record(); r && r->Built && !r->Idle)
        return detail::WorldImpl::Get().ObjectPose(*r).Q;
    return GetTransform()->Rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
    if (!CheckFinite(position, "position")) return;
    Transform* t = GetTransform();
    t->SetPosition(position);
    if (detail::BodyRecord* r = Record()) {
        if (r->Interpolated) {
            // An interpolated transform may hold a drawn pose, so its rotation must not be taken
            // for the physics one unless it differs from SyncRot. The flags say that the position
            // is new and whether the rotation is.
            detail::WorldImpl::Get().TakeTransform(*r, true, t->Rotation() != r->SyncRot);
            return;
        }
        // Read back from the transform rather than copied from the argument, so the sync values
        // match exactly what later comparisons will read.
        r->SyncPos = t->Position();
        r->SyncRot = t->Rotation();
        detail::WorldImpl::Get().Teleport(*r, detail::Pose{r->SyncPos, r->SyncRot});
    }
}

void Rigidbody::SetRotation(glm::quat rotation) {
    if (!CheckFinite(rotation, "rotation")) return;
    Transform* t = GetTransform();
    t->SetRotation(glm::normalize(rotation));
    if (detail::BodyRecord* r = Record()) {
        if (r->Interpolated) {
            // The mirror of SetPosition: the rotation is new for certain, the position only if it
            // differs from SyncPos.
            detail::WorldImpl::Get().TakeTransform(*r, t->Position() != r->SyncPos, true);
            return;
        }
        r->SyncPos = t->Position();
        r->SyncRot = t->Rotation();
        detail::WorldImpl::Get().Teleport(*r, detail::Pose{r->SyncPos, r->SyncRot});
    }
}

// Unlike SetPosition, this leaves the transform alone when a record exists and only notes a target
// for the step. A second call before then replaces the first.
void Rigidbody::MovePosition(glm::vec3 position) {
    if (!CheckFinite(position, "move position")) return;
    detail::BodyRecord* r = Record();
    if (!r) {
        GetTransform()->SetPosition(position);
        return;
    }
    r->HasMove = true;
    r->MoveTarget = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!CheckFinite(rotation, "move rotation")) return;
    detail::BodyRecord* r = Record();
    if (!r) {
        GetTransform()->SetRotation(glm::normalize(rotation));
        return;
    }
    r->HasTurn = true;
    // Normalized here because CheckFinite accepts rotations that are not of unit length.
    r->TurnTarget = glm::normalize(rotation);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!CheckFinite(force, "force")) return;
    detail::BodyRecord* r = Record();
    // Forces on a kinematic body or one outside the world are dropped, not saved for later.
    if (!r || _isKinematic) return;
    // Each mode has its own sum because they combine differently with mass and step length.
    // Repeated calls in one mode add up: two forces of 5 act as 10.
    switch (mode) {
        case ForceMode::Force:
            _pending.Force += force;
            break;
        case ForceMode::Acceleration:
            _pending.Acceleration += force;
            break;
        case ForceMode::Impulse:
            _pending.Impulse += force;
            break;
        case ForceMode::VelocityChange:
            _pending.VelocityChange += force;
            break;
    }
    _pending.Any = true;
    // The sums live in the component, so the record needs its own flag to show that there is
    // something to apply.
    r->Pending = true;
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
    // Turns the local vector into world space with the physics rotation at the time of the call;
    // later turning does not redirect the force.
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque")) return;
    detail::BodyRecord* r = Record();
    if (!r || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _pending.Torque += torque;
            break;
        case ForceMode::Acceleration:
            _pending.AngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _pending.AngularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _pending.AngularVelocityChange += torque;
            break;
    }
    _pending.Any = true;
    r->Pending = true;
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    // Both vectors are checked up front, so a bad position cannot leave the push applied without
    // its torque.
    if (!CheckFinite(force, "force") || !CheckFinite(position, "force position")) return;
    AddForce(force, mode);
    // Lever arm × force: pushing with (10, 0, 0) at a point 2 m above the centre of mass gives a
    // torque of (0, 0, -20).
    AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

// Pushes the body away from a point, fading with distance to its nearest solid surface. The force
// acts at that surface point, so an off-centre hit also spins the body, while its direction is
// measured to the centre of mass.
void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !CheckFinite(position, "explosion position"))
        return;
    const detail::BodyRecord* r = Record();
    if (!r || _isKinematic) return;
    const glm::vec3 center = WorldCenterOfMass();
    // Starts from the centre of mass, so a body without solid colliders still has a point to push
    // on.
    glm::vec3 nearest = center;
    float best = glm::length(center - position);
    for (const detail::ColliderRecord* c : r->Solids) {
        const glm::vec3 p = c->Owner->ClosestPoint(position);
        const float d = glm::length(p - position);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (radius > 0.0f && best > radius) return;
    // Linear fade: with radius 10 and the nearest point 4 away the factor is 0.6, so a force of
    // 500 becomes 300. A radius of 0 or less means no range limit and no fade.
    const float falloff = radius > 0.0f ? 1.0f - best / radius : 1.0f;
    // Lowering the apparent source tilts the push upward without changing the falloff. For a blast
    // 3 m to the side at equal height, a modifier of 1 gives the direction (3, 1, 0) / 3.16.
    const glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = center - from;
    const float len = glm::length(dir);
    // A source at the centre of mass has no direction to normalize, so the push goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

bool Rigidbody::IsSleeping() const {
    const detail::BodyRecord* r = Record();
    return r && !r->Body->isActive();
}

void Rigidbody::Sleep() {
    detail::BodyRecord* r = Record();
    if (!r || r->Kinematic) return;
    // Velocities are cleared before sleeping, so the body does not resume its old motion when it
    // wakes.
    r->Body->setLinearVelocity(btVector3(0, 0, 0));
    r->Body->setAngularVelocity(btVector3(0, 0, 0));
    r->Body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (detail::BodyRecord* r = Record()) r->Body->activate(true);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    _sleepThreshold = std::isfinite(threshold) ? std::max(0.0f, threshold) : 0.1f;
    detail::WorldImpl::Get().BodyChanged(*this, false);
}

glm::vec3 Rigidbody::CenterOfMass() const {
    if (const detail::BodyRecord* r = Record(); r && r->Built) {
        const glm::vec3 scale = GetTransform()->LossyScale();
        glm::vec3 local = r->Offset.P;
        // The record's offset includes the object's scale, so it is divided out to get local
        // units: 2 at scale 4 gives 0.5. A flattened axis gives 0 instead of dividing by zero.
        for (int i = 0; i < 3; ++i) local[i] = scale[i] != 0.0f ? local[i] / scale[i] : 0.0f;
        return local;
    }
    return _customCenterOfMass ? _centerOfMass : glm::vec3(0.0f);
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    if (!CheckFinite(local, "centre of mass")) return;
    // The flag is needed because the zero vector is a valid custom centre and cannot stand for
    // "not set".
    _customCenterOfMass = true;
    _centerOfMass = local;
    detail::WorldImpl::Get().BodyChanged(*this, true);
}

void Rigidbody::ResetCenterOfMass() {
    if (!_customCenterOfMass) return;
    _customCenterOfMass = false;
    _centerOfMass = glm::vec3(0.0f);
    detail::WorldImpl::Get().BodyChanged(*this, true);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (const detail::BodyRecord* r = Record(); r && r->Built)
        return ToGlm(r->Body->getCenterOfMassPosition());
    // Before the first build CenterOfMass() returns the custom centre or the origin, which the
    // transform carries into world space.
    return GetTransform()->TransformPoint(CenterOfMass());
}

glm::vec3 Rigidbody::InertiaTensor() const {
    const detail::BodyRecord* r = Record();
    if (!r || !r->Built) return glm::vec3(0.0f);
    if (r->Kinematic) return glm::vec3(std::numeric_limits<float>::infinity());
    // Bullet stores the inverse, so 0.25 reads back as 4 and 0, an axis that torque cannot turn,
    // as infinity.
    const glm::vec3 inv = ToGlm(r->Body->getInvInertiaDiagLocal());
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = inv[i] > 0.0f ? 1.0f / inv[i] : std::numeric_limits<float>::infinity();
    return out;
}

bool Rigidbody::IsInWorld() const {
    return Record() != nullptr;
}

void Rigidbody::OnEnable() {
    // The stored mass is checked again, and before AddBody, so that the body joins with a usable
    // value.
    if (!(_mass >= kMinMass) || !std::isfinite(_mass)) {
        Log::Warning("Rigidbody on '{}': mass {} is not positive and finite; clamped to {}", Name(), _mass,
                     kMinMass);
        _mass = kMinMass;
    }
    detail::WorldImpl::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Forces not yet applied are discarded, otherwise they would push the body after it is enabled
    // again.
    _pending = {};
    detail::WorldImpl::Get().RemoveBody(*this);
}

}  // namespace engine
