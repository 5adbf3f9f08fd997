#pragma once
/// A simulated body. While enabled on an active object it is in the physics world with every
/// collider on its object and below it (down to the next body) as one compound; its object's
/// transform follows it after each step, and a transform written by game code moves it before the
/// next step, velocity kept. Kinematic bodies are moved only by game code (MovePosition pushes
/// what is in the way; a transform write teleports). Forces, impulses and velocity writes wake
/// the body. Bad values (non-positive mass, NaN) get one warning naming the object and are clamped
/// or ignored.
///
/// With interpolation on, the transform shows the body between its last two physics poses (by the
/// share of a step that the frame has run past the last one) and the physics pose stays the body's
/// own: the drawn pose is never fed back. A position written by game code teleports the body
/// (without sliding from the old pose); a rotation written by game code turns it about its physics
/// position and leaves the interpolation of the position alone.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace detail {
struct BodyRecord;
class WorldImpl;
}  // namespace detail

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms, kept while kinematic. Default 1; values below 1e-4 are clamped to it.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear drag: each step removes drag × step of the velocity (0 = none, the default).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// As Drag, for the angular velocity (default 0.05).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    /// Switching keeps the body where it is; a body becoming dynamic starts at rest.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool FreezeRotation() const {
        return (_constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode DetectionMode() const { return _detection; }
    void SetDetectionMode(CollisionDetectionMode mode);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode);
    /// Radians per second the body may turn at most (default 7).
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float limit);

    /// World velocity of the centre of mass, m/s.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// World angular velocity, rad/s.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    /// Velocity of a world point moving with the body.
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    /// Pose of the object's pivot as the simulation has it (the transform's after each step, unless
    /// the body is interpolated).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Teleports the body (and its transform) now, velocity kept.
    void SetPosition(glm::vec3 position);
    /// Turns the body (and its transform) now about its physics position.
    void SetRotation(glm::quat rotation);
    /// Kinematic: moves to the pose during the next step, pushing dynamic bodies on the way.
    /// Dynamic: teleports at the next step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// A force along the body's local axes.
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: also turns the body when off its centre of mass.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `position`, applied at the point of the body's colliders nearest to it,
    /// falling off linearly to 0 at `radius` (no push beyond it; radius 0: full force anywhere).
    /// The direction aims from `position` lowered by `upwardsModifier` to the centre of mass.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Sleep puts the body to rest until something wakes it; a body also falls asleep by itself
    /// after resting a while.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// Speed (m/s, and rad/s for turning) below which a resting body may fall asleep (default 0.1).
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    /// Centre of mass in the object's local space: computed from the colliders (by volume) unless
    /// set.
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(glm::vec3 local);
    void ResetCenterOfMass();
    glm::vec3 WorldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the principal axes (0 while not in the world).
    glm::vec3 InertiaTensor() const;

    /// True while it is in the physics world.
    bool IsInWorld() const;

    template <class V>
    void Visit(V& v) {
        v("mass", _mass);
        v("drag", _drag);
        v("angularDrag", _angularDrag);
        v("useGravity", _useGravity);
        v("isKinematic", _isKinematic);
        v("constraints", _constraints);
        v("collisionDetectionMode", _detection);
        v("maxAngularVelocity", _maxAngularVelocity);
        v("sleepThreshold", _sleepThreshold);
        v("interpolation", _interpolation);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;

    /// Accumulated until the next step: linear and angular velocity changes and continuous terms.
    struct Pending {
        glm::vec3 Force{0.0f}, Acceleration{0.0f}, Impulse{0.0f}, VelocityChange{0.0f};
        glm::vec3 Torque{0.0f}, AngularAcceleration{0.0f}, AngularImpulse{0.0f}, AngularVelocityChange{0.0f};
        bool Any = false;
    };
    detail::BodyRecord* Record() const;
    bool CheckFinite(glm::vec3 v, const char* what) const;
    bool CheckFinite(glm::quat q, const char* what) const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;
    float _maxAngularVelocity = 7.0f;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    float _sleepThreshold = 0.1f;
    bool _customCenterOfMass = false;
    glm::vec3 _centerOfMass{0.0f};
    // Velocity held while the body is not in the world.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    Pending _pending;
    detail::BodyRecord* _record = nullptr;  // valid while _epoch is the world's
    uint64_t _epoch = 0;
};

}  // namespace engine
