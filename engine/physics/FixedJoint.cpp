#include "engine/physics/FixedJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Transform.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace engine {

namespace {

// Bullet's default error reduction lets a dragged body trail its kinematic holder by a good part
// of a step's travel; a held crate should follow a reeling hook closely.
void Stiffen(btGeneric6DofSpring2Constraint& constraint) {
    for (int axis = 0; axis < 6; ++axis) {
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        constraint.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
}

}  // namespace

FixedJoint::FixedJoint() = default;
FixedJoint::~FixedJoint() = default;

void FixedJoint::Refresh(detail::WorldImpl& world) {
    detail::BodyRecord* a = nullptr;
    detail::BodyRecord* b = nullptr;
    if (!Bodies(world, a, b)) return;
    if (!_posesTaken) {
        const glm::quat own = GetTransform()->Rotation();
        _connectedRotation = b ? glm::inverse(connectedBody->GetTransform()->Rotation()) * own : own;
        ConnectedAnchor();
        _posesTaken = true;
    }
    // Frames in each body's centre-of-mass frame, so a rebuild that moves the centre keeps the pose.
    const detail::Pose ownFrame{ScaledAnchor(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    const detail::Pose connectedFrame{ScaledConnectedAnchor(), _connectedRotation};
    const btTransform frameA = (a->Offset.Inverse() * ownFrame).ToBt();
    auto* six = static_cast<btGeneric6DofSpring2Constraint*>(_constraint.get());
    if (b) {
        const btTransform frameB = (b->Offset.Inverse() * connectedFrame).ToBt();
        if (!_constraint) {
            _constraint = std::make_unique<btFixedConstraint>(*a->Body, *b->Body, frameA, frameB);
            Stiffen(static_cast<btGeneric6DofSpring2Constraint&>(*_constraint));
            _boundA = a->Body.get();
            _boundB = b->Body.get();
        } else if (!(six->getFrameOffsetA() == frameA) || !(six->getFrameOffsetB() == frameB)) {
            six->setFrames(frameA, frameB);
        }
    } else {
        // Bullet's one-body form puts the body on the constraint's second side.
        const btTransform worldFrame = connectedFrame.ToBt();
        if (!_constraint) {
            auto made = std::make_unique<btGeneric6DofSpring2Constraint>(*a->Body, frameA);
            for (int axis = 0; axis < 6; ++axis) made->setLimit(axis, 0.0f, 0.0f);
            Stiffen(*made);
            _constraint = std::move(made);
            six = static_cast<btGeneric6DofSpring2Constraint*>(_constraint.get());
            six->setFrames(worldFrame, frameA);
            _boundA = a->Body.get();
        } else if (!(six->getFrameOffsetA() == worldFrame) || !(six->getFrameOffsetB() == frameA)) {
            six->setFrames(worldFrame, frameA);
        }
    }
    if (a->Idle) world.KeepInBullet(*a);
    if (b && b->Idle) world.KeepInBullet(*b);
    const bool anyDynamic = !a->Kinematic || (b && !b->Kinematic);
    Place(world, a->InBullet && (!b || b->InBullet) && anyDynamic);
}

}  // namespace engine
