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

float Radians(float degrees) {
    return std::max(0.0f, std::abs(degrees)) * 3.14159265358979f / 180.0f;
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() = default;

btConeTwistConstraint& CharacterJoint::Cone() const {
    return static_cast<btConeTwistConstraint&>(*_constraint);
}

void CharacterJoint::Refresh(detail::WorldImpl& world) {
    // The own body is looked up once: the step refreshes every joint, and a lookup walks the
    // object's components.
    if (!_ownBody) _ownBody = ObjRef<Rigidbody>(OwnBody());
    Rigidbody* own = _ownBody.Get();
    Rigidbody* other = connectedBody.Get();
    detail::BodyRecord* a = own ? world.RecordOf(*own) : nullptr;
    detail::BodyRecord* b = other ? world.RecordOf(*other) : nullptr;
    if (!a || !b || a == b || !a->Built || !b->Built || !world.World()) {
        Drop(world);
        return;
    }
    if (_constraint && (_boundA != a->Body.get() || _boundB != b->Body.get())) Drop(world);
    if (!_constraint || _anchorDirty) {
        // The frames are kept on the objects, not on the bodies' centres of mass: a body's centre
        // moves when its colliders change (a ragdoll's limbs get theirs only when it goes limp).
        const glm::vec3 connected = ConnectedAnchor();
        const glm::quat basis = GetTransform()->Rotation() * JointBasis(axis, swingAxis);
        const detail::Pose objectA{GetTransform()->Position(), GetTransform()->Rotation()};
        const detail::Pose objectB{other->GetTransform()->Position(), other->GetTransform()->Rotation()};
        const detail::Pose frameA = objectA.Inverse() * detail::Pose{GetTransform()->TransformPoint(anchor), basis};
        const detail::Pose frameB =
            objectB.Inverse() * detail::Pose{other->GetTransform()->TransformPoint(connected), basis};
        _frameAPosition = frameA.P;
        _frameARotation = frameA.Q;
        _frameBPosition = frameB.P;
        _frameBRotation = frameB.Q;
        _anchorDirty = false;
        _framesSet = false;
    }
    if (_constraint && _framesSet && a->Builds == _buildsA && b->Builds == _buildsB) {
        Place(world, a->InBullet && b->InBullet && (!a->Kinematic || !b->Kinematic));
        return;
    }
    _buildsA = a->Builds;
    _buildsB = b->Builds;
    const btTransform frameA = (a->Offset.Inverse() * detail::Pose{_frameAPosition, _frameARotation}).ToBt();
    const btTransform frameB = (b->Offset.Inverse() * detail::Pose{_frameBPosition, _frameBRotation}).ToBt();
    if (!_constraint) {
        _constraint = std::make_unique<btConeTwistConstraint>(*a->Body, *b->Body, frameA, frameB);
        // Bullet's first swing span turns about the frame's z, the second about its y (the swing axis).
        Cone().setLimit(Radians(swing2Limit), Radians(swing1Limit),
                              std::max(Radians(lowTwistLimit), Radians(highTwistLimit)));
        _boundA = a->Body.get();
        _boundB = b->Body.get();
    } else {
        Cone().setFrames(frameA, frameB);
    }
    _framesSet = true;
    Place(world, a->InBullet && b->InBullet && (!a->Kinematic || !b->Kinematic));
}

}  // namespace engine
