#include "engine/physics/CharacterJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The joint frame: x along the twist axis, y along the swing axis made square to it.
glm::quat JointBasis(glm::vec3 twist, glm::vec3 swing) {
    glm::vec3 x = glm::length(twist) > 1e-6f ? glm::normalize(twist) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 y = swing - x * glm::dot(swing, x);
    if (glm::length(y) < 1e-6f) {
        y = std::abs(x.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
        y = y - x * glm::dot(y, x);
    }
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

detail::Pose BodyWorldPose(const detail::BodyRecord& body) {
    const detail::Pose object{body.T->Position(), body.T->Rotation()};
    return object * body.Offset;
}

float Radians(float degrees) {
    return std::max(0.0f, std::abs(degrees)) * 3.14159265358979f / 180.0f;
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    if (_epoch == world.Epoch()) world.RemoveJoint(*this);
    _constraint.reset();
}

Rigidbody* CharacterJoint::OwnBody() const {
    return GetGameObject() ? GetGameObject()->GetComponent<Rigidbody>() : nullptr;
}

glm::vec3 CharacterJoint::ConnectedAnchor() {
    if (autoConfigureConnectedAnchor) {
        Rigidbody* other = connectedBody.Get();
        if (other && GetTransform()) {
            _connectedAnchor =
                other->GetTransform()->InverseTransformPoint(GetTransform()->TransformPoint(anchor));
            autoConfigureConnectedAnchor = false;
            _anchorDirty = true;
        }
    }
    return _connectedAnchor;
}

void CharacterJoint::SetConnectedAnchor(glm::vec3 value) {
    autoConfigureConnectedAnchor = false;
    if (value == _connectedAnchor) return;
    _connectedAnchor = value;
    _anchorDirty = true;
}

void CharacterJoint::OnEnable() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    _epoch = world.Epoch();
    world.AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    detail::WorldImpl& world = detail::WorldImpl::Get();
    if (_epoch == world.Epoch()) world.RemoveJoint(*this);
}

void CharacterJoint::Drop(detail::WorldImpl& world) {
    if (_constraint && _inWorld && world.World()) world.World()->removeConstraint(_constraint.get());
    _constraint.reset();
    _boundA = _boundB = nullptr;
    _inWorld = false;
}

void CharacterJoint::Refresh(detail::WorldImpl& world) {
    Rigidbody* own = OwnBody();
    Rigidbody* other = connectedBody.Get();
    detail::BodyRecord* a = own ? world.RecordOf(*own) : nullptr;
    detail::BodyRecord* b = other ? world.RecordOf(*other) : nullptr;
    if (!a || !b || a == b || !a->InBullet || !b->InBullet || !world.World()) {
        Drop(world);
        return;
    }
    if (_constraint && (_boundA != a->Body.get() || _boundB != b->Body.get())) Drop(world);
    if (_constraint && !_anchorDirty) return;

    const glm::vec3 connected = ConnectedAnchor();
    const glm::quat basis = GetTransform()->Rotation() * JointBasis(axis, swingAxis);
    const detail::Pose worldA{GetTransform()->TransformPoint(anchor), basis};
    const detail::Pose worldB{other->GetTransform()->TransformPoint(connected), basis};
    const btTransform frameA = (BodyWorldPose(*a).Inverse() * worldA).ToBt();
    const btTransform frameB = (BodyWorldPose(*b).Inverse() * worldB).ToBt();
    _anchorDirty = false;
    if (_constraint) {
        _constraint->setFrames(frameA, frameB);
        return;
    }
    _constraint = std::make_unique<btConeTwistConstraint>(*a->Body, *b->Body, frameA, frameB);
    // Bullet's first swing span turns about the frame's z, the second about its y (the swing axis).
    _constraint->setLimit(Radians(swing2Limit), Radians(swing1Limit),
                          std::max(Radians(lowTwistLimit), Radians(highTwistLimit)));
    _boundA = a->Body.get();
    _boundB = b->Body.get();
    world.World()->addConstraint(_constraint.get(), true);
    _inWorld = true;
}

}  // namespace engine
