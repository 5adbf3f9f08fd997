#pragma once
/// What every joint shares: the rigid body on its own object is held to `connectedBody` (or to the
/// world when that is empty) at `anchor`, in the object's local space scaled by its scale, and
/// `connectedAnchor`, in the connected body's local scaled space (world space without one). With
/// `autoConfigureConnectedAnchor` the latter is taken, the first time it is needed, as the
/// anchor's place seen from the connected body. The joined bodies collide only with
/// `enableCollision`. The constraint follows its bodies through every rebuild (kinematic switch,
/// mass, colliders, scale) and is taken out before either body leaves the world.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class btTypedConstraint;
class btRigidBody;

namespace engine {

class Rigidbody;

namespace detail {
class WorldImpl;
struct BodyRecord;
}  // namespace detail

class Joint : public Component {
public:
    ~Joint() override;

    ObjRef<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    /// The connected anchor (worked out first when it is still to be configured automatically).
    glm::vec3 ConnectedAnchor();
    /// Sets it and stops configuring it automatically; the constraint follows before the next step.
    void SetConnectedAnchor(glm::vec3 value);
    /// Ties the joint to another body (null: to nothing); the constraint follows before the next step.
    void SetConnectedBody(Rigidbody* body);
    /// Both anchors in world space; false while the joint has no own or no connected body.
    bool WorldAnchors(glm::vec3& own, glm::vec3& connected);
    /// The body the joint moves: the rigid body on its own object, or null.
    Rigidbody* OwnBody() const;
    /// True while the constraint is in the physics world.
    bool IsConnected() const { return _constraint != nullptr && _inWorld; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class detail::WorldImpl;
    /// Builds, refreshes or takes out the constraint before a step, as the bodies now stand.
    virtual void Refresh(detail::WorldImpl& world) = 0;
    /// Takes the constraint out of the world and frees it.
    void Drop(detail::WorldImpl& world);
    /// Puts the built constraint into the world or takes it out (again when `enableCollision`
    /// changed, since Bullet reads the ignore-the-pair flag only when a constraint is added).
    void Place(detail::WorldImpl& world, bool needed);
    bool Uses(const btRigidBody* body) const { return _constraint && (body == _boundA || body == _boundB); }
    /// The two records to join, or false (and the constraint dropped) when they cannot be joined
    /// now; `b` is null for a joint to the world.
    bool Bodies(detail::WorldImpl& world, detail::BodyRecord*& a, detail::BodyRecord*& b);
    /// The anchor in the own object's frame (position and rotation only), scale applied.
    glm::vec3 ScaledAnchor() const;
    /// The connected anchor in the connected object's frame, scale applied (world space without one).
    glm::vec3 ScaledConnectedAnchor();

    glm::vec3 _connectedAnchor{0.0f};
    bool _anchorDirty = true;
    std::unique_ptr<btTypedConstraint> _constraint;
    btRigidBody* _boundA = nullptr;
    btRigidBody* _boundB = nullptr;
    bool _inWorld = false;
    bool _placedIgnoringPair = false;
    uint64_t _epoch = 0;
};

}  // namespace engine
