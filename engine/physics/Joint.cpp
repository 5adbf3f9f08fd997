/*
 * Keeps one Bullet constraint in step with the two bodies it joins. Bodies looks up the records
 * and drops a constraint tied to replaced bodies, Place moves the built one in or out of the
 * world, and Drop frees it. The anchor setters only raise _anchorDirty and leave the constraint
 * alone. OnEnable records the world's epoch, and unregistering happens only while that epoch is
 * still current.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Joint::~Joint() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    // A joint disabled earlier in the same epoch reaches RemoveJoint a second time here, so that
    // call has to accept an unregistered joint.
    if (_epoch == world.Epoch()) world.RemoveJoint(*this);
    _constraint.reset();
}

Rigidbody* Joint::OwnBody() const {
    return GetGameObject() ? GetGameObject()->GetComponent<Rigidbody>() : nullptr;
}

glm::vec3 Joint::ConnectedAnchor() {
    if (autoConfigureConnectedAnchor && GetTransform()) {
        const glm::vec3 world = GetTransform()->TransformPoint(anchor);
        if (connectedBody.Id().IsNull()) {
            _connectedAnchor = world;
        } else if (Rigidbody* other = connectedBody.Get()) {
            _connectedAnchor = other->GetTransform()->InverseTransformPoint(world);
        } else {
            // The id is set but the body can't be found now: the flag stays on, so a later call
            // tries again.
            return _connectedAnchor;
        }
        autoConfigureConnectedAnchor = false;
        _anchorDirty = true;
    }
    return _connectedAnchor;
}

void Joint::SetConnectedAnchor(glm::vec3 value) {
    autoConfigureConnectedAnchor = false;
    if (value == _connectedAnchor) return;
    _connectedAnchor = value;
    _anchorDirty = true;
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody = ObjRef<Rigidbody>(body);
    _anchorDirty = true;
}

bool Joint::WorldAnchors(glm::vec3& own, glm::vec3& connected) {
    Rigidbody* other = connectedBody.Get();
    if (!other || !OwnBody()) return false;
    own = GetTransform()->TransformPoint(anchor);
    connected = other->GetTransform()->TransformPoint(ConnectedAnchor());
    return true;
}

glm::vec3 Joint::ScaledAnchor() const {
    return anchor * GetTransform()->LossyScale();
}

glm::vec3 Joint::ScaledConnectedAnchor() {
    const glm::vec3 connected = ConnectedAnchor();
    if (Rigidbody* other = connectedBody.Get()) return connected * other->GetTransform()->LossyScale();
    return connected;
}

void Joint::OnEnable() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    _epoch = world.Epoch();
    world.AddJoint(*this);
}

void Joint::OnDisable() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    if (_epoch == world.Epoch()) world.RemoveJoint(*this);
}

bool Joint::Bodies(detail::WorldImpl& world, detail::BodyRecord*& a, detail::BodyRecord*& b) {
    Rigidbody* own = OwnBody();
    a = own ? world.RecordOf(*own) : nullptr;
    b = nullptr;
    // A connected body that is gone joins nothing; only a joint that never had one holds to the world.
    const bool toWorld = connectedBody.Id().IsNull();
    if (!toWorld) {
        Rigidbody* other = connectedBody.Get();
        b = other ? world.RecordOf(*other) : nullptr;
    }
    const bool ok = a && a->Built && world.World() && (toWorld || (b && b != a && b->Built));
    if (!ok) Drop(world);
    // Comparing addresses finds a constraint still bound to a btRigidBody that has since been
    // replaced. The result stays true, with _constraint now null.
    if (ok && _constraint && (_boundA != a->Body.get() || _boundB != (b ? b->Body.get() : nullptr))) Drop(world);
    return ok;
}

void Joint::Drop(detail::WorldImpl& world) {
    // Bullet's world keeps a raw pointer, so removal must come before the reset that frees the
    // constraint.
    if (_constraint && _inWorld && world.World()) world.World()->removeConstraint(_constraint.get());
    _constraint.reset();
    _boundA = _boundB = nullptr;
    _inWorld = false;
}

void Joint::Place(detail::WorldImpl& world, bool needed) {
    const bool ignorePair = !enableCollision;
    // If enableCollision turns true while placed, ignorePair goes from true to false: this block
    // removes the constraint and the next adds it again.
    if (_inWorld && (!needed || ignorePair != _placedIgnoringPair)) {
        world.World()->removeConstraint(_constraint.get());
        _inWorld = false;
    }
    if (needed && !_inWorld) {
        world.World()->addConstraint(_constraint.get(), ignorePair);
        _placedIgnoringPair = ignorePair;
        _inWorld = true;
    }
}

}  // namespace engine
