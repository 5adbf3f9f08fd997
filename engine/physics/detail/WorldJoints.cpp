// Engine-internal: the joints' constraints, kept in step with their bodies.
#include "engine/physics/Joint.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace engine::detail {

// Keeps a duplicate-free list of joints and forwards calls to them. StepJoints refreshes each
// listed joint, and a joint dropped by DropJointsOf or DropAllJoints stays listed, so the next
// step refreshes it again; RemoveJoint alone takes it off the list.
void WorldImpl::AddJoint(Joint& j) {
    if (std::find(_joints.begin(), _joints.end(), &j) == _joints.end()) _joints.push_back(&j);
}

void WorldImpl::RemoveJoint(Joint& j) {
    j.Drop(*this);
    std::erase(_joints, &j);
}

// Acts on the first call only; an Idle body is also queued for a rebuild.
void WorldImpl::KeepInBullet(BodyRecord& b) {
    if (b.Held) return;
    b.Held = true;
    if (b.Idle) MarkDirty(b);
}

void WorldImpl::StepJoints() {
    for (Joint* joint : _joints) joint->Refresh(*this);
}

void WorldImpl::DropJointsOf(const btRigidBody* body) {
    for (Joint* joint : _joints)
        if (joint->Uses(body)) joint->Drop(*this);
}

void WorldImpl::DropAllJoints() {
    for (Joint* joint : _joints) joint->Drop(*this);
}

}  // namespace engine::detail
