#pragma once
/// The small value types of the physics API: force modes, query options, body constraints, ray
/// and cast hits, contact points and the collision record handed to OnCollisionEnter/Exit.
#include "engine/reflect/Enum.h"
#include "engine/scene/ObjRef.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// How AddForce and its kin change a body's velocity: continuous over the step (Force, with mass;
/// Acceleration, without) or at once (Impulse, with mass; VelocityChange, without). Every mode
/// takes effect in the next physics step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Whether a query sees trigger colliders: the world's QueriesHitTriggers setting, never, always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Discrete bodies can tunnel through thin colliders when fast; the continuous modes sweep them.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// How a body's object is drawn between physics steps: at the pose of the last step, or
/// interpolated between the last two steps so that motion looks even when frames and steps differ.
enum class RigidbodyInterpolation { None, Interpolate };
ENGINE_ENUM_NAMES(RigidbodyInterpolation, {{RigidbodyInterpolation::None, "None"},
                                           {RigidbodyInterpolation::Interpolate, "Interpolate"}})

/// World axes a body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (set & bits) != RigidbodyConstraints::None;
}

/// What a ray, sphere cast or box cast hit. Handles read as empty once the collider is gone.
struct RaycastHit {
    glm::vec3 Point{0.0f};   ///< world point of impact
    glm::vec3 Normal{0.0f};  ///< surface normal there, facing the query
    float Distance = 0.0f;   ///< along the query direction; 0 for a cast that starts overlapping
    int TriangleIndex = -1;  ///< for triangle mesh colliders, else -1
    ObjRef<Collider> ColliderRef;
    ObjRef<Rigidbody> BodyRef;  ///< the body the collider is attached to, empty for static colliders

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    /// The body's transform when there is a body, else the collider's.
    Transform* GetTransform() const;
};

/// One contact of a collision, seen from the receiver: the normal points toward the receiver.
struct ContactPoint {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Separation = 0.0f;  ///< negative while penetrating
    ObjRef<Collider> ThisCollider;
    ObjRef<Collider> OtherCollider;

    template <class V>
    void Visit(V& v) {
        v("Point", Point);
        v("Normal", Normal);
        v("Separation", Separation);
        v("ThisCollider", ThisCollider);
        v("OtherCollider", OtherCollider);
    }
};

/// A collision between two bodies (or a body and a static collider), from one side's view.
/// Velocities are those the bodies had going into the step that found the contact.
class Collision {
public:
    /// The other side's velocity minus this side's.
    glm::vec3 RelativeVelocity{0.0f};
    glm::vec3 ThisVelocity{0.0f};
    glm::vec3 OtherVelocity{0.0f};
    /// Total impulse the solver applied at the contacts this step, toward this side (enter only).
    glm::vec3 Impulse{0.0f};
    /// The contacts of the step; the first is the first contact. Empty on exit.
    std::vector<ContactPoint> Contacts;

    ObjRef<Collider> ColliderRef;      ///< the other collider (of the first contact)
    ObjRef<Rigidbody> BodyRef;         ///< the other body, empty for a static collider
    ObjRef<Collider> ThisColliderRef;  ///< this side's collider of the first contact
    ObjRef<Rigidbody> ThisBodyRef;

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    /// The other body's object, or the other collider's when it has no body.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(Contacts.size()); }
    const ContactPoint& GetContact(int index) const { return Contacts.at(static_cast<size_t>(index)); }
};

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace engine
