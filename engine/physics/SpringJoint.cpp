#include "engine/physics/SpringJoint.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<Collider*> CollidersOf(Rigidbody& body) {
    std::vector<Collider*> own;
    for (Collider* c : body.GetGameObject()->GetComponentsInChildren<Collider>(true))
        if (c->AttachedRigidbody() == &body) own.push_back(c);
    return own;
}

void IgnorePair(Rigidbody& a, Rigidbody& b, bool ignore) {
    const std::vector<Collider*> first = CollidersOf(a);
    const std::vector<Collider*> second = CollidersOf(b);
    for (const Collider* x : first)
        for (const Collider* y : second) Physics::IgnoreCollision(*x, *y, ignore);
}

}  // namespace

Rigidbody* SpringJoint::OwnBody() const {
    return GetComponent<Rigidbody>();
}

glm::vec3 SpringJoint::ConnectedAnchor() {
    if (autoConfigureConnectedAnchor && _anchorDirty) {
        if (Rigidbody* other = connectedBody.Get()) {
            _connectedAnchor = other->GetTransform()->InverseTransformPoint(GetTransform()->TransformPoint(anchor));
            _anchorDirty = false;
        }
    }
    return _connectedAnchor;
}

void SpringJoint::SetConnectedAnchor(glm::vec3 value) {
    _connectedAnchor = value;
    autoConfigureConnectedAnchor = false;
    _anchorDirty = false;
}

void SpringJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody = body;
    _anchorDirty = true;
}

bool SpringJoint::WorldAnchors(glm::vec3& own, glm::vec3& connected) {
    Rigidbody* other = connectedBody.Get();
    if (!other || !OwnBody()) return false;
    own = GetTransform()->TransformPoint(anchor);
    connected = other->GetTransform()->TransformPoint(ConnectedAnchor());
    return true;
}

void SpringJoint::ApplyCollisionRule(Rigidbody* own, Rigidbody* other) {
    const bool samePair = _ignoring && _ignoredOwn.Get() == own && _ignoredOther.Get() == other;
    if (!enableCollision && samePair) return;
    if (_ignoring) {
        // The old pair may touch again: it is no longer tied (or collisions were switched on).
        if (Rigidbody* a = _ignoredOwn.Get())
            if (Rigidbody* b = _ignoredOther.Get()) IgnorePair(*a, *b, false);
        _ignoring = false;
    }
    if (!enableCollision && own && other) {
        IgnorePair(*own, *other, true);
        _ignoredOwn = own;
        _ignoredOther = other;
        _ignoring = true;
    }
}

void SpringJoint::FixedUpdate() {
    Rigidbody* own = OwnBody();
    Rigidbody* other = connectedBody.Get();
    ApplyCollisionRule(own, other);
    glm::vec3 a, b;
    if (!WorldAnchors(a, b)) return;
    const glm::vec3 between = b - a;
    const float distance = glm::length(between);
    if (distance <= 1e-6f) return;
    const float low = std::min(minDistance, maxDistance);
    const float high = std::max(minDistance, maxDistance);
    float stretch = 0.0f;  // positive: too far apart
    if (distance > high)
        stretch = distance - high;
    else if (distance < low)
        stretch = distance - low;
    if (stretch == 0.0f) return;
    const glm::vec3 dir = between / distance;
    const float closing = glm::dot(other->GetPointVelocity(b) - own->GetPointVelocity(a), dir);
    const glm::vec3 force = dir * (spring * stretch + damper * closing);
    if (!own->IsKinematic()) own->AddForceAtPosition(force, a);
    if (!other->IsKinematic()) other->AddForceAtPosition(-force, b);
}

}  // namespace engine
