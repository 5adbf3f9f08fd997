// Engine-internal: the character joints' constraints, kept in step with their bodies.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace engine::detail {

void WorldImpl::AddJoint(CharacterJoint& j) {
    if (std::find(_joints.begin(), _joints.end(), &j) == _joints.end()) _joints.push_back(&j);
}

void WorldImpl::RemoveJoint(CharacterJoint& j) {
    j.Drop(*this);
    std::erase(_joints, &j);
}

void WorldImpl::StepJoints() {
    for (CharacterJoint* joint : _joints) joint->Refresh(*this);
}

void WorldImpl::DropJointsOf(const btRigidBody* body) {
    for (CharacterJoint* joint : _joints)
        if (joint->Uses(body)) joint->Drop(*this);
}

void WorldImpl::DropAllJoints() {
    for (CharacterJoint* joint : _joints) joint->Drop(*this);
}

}  // namespace engine::detail
