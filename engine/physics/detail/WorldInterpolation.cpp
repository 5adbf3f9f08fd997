// Drawing interpolated bodies between their last two physics poses, and taking game code's writes
// over that drawn pose back into the body without ever feeding the drawn pose itself back.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

Pose RelativeShapePose(const Collider& c, const GameObject& root);
Pose ShapeWorldPose(const Collider& c);

void WorldImpl::Interpolate(float alpha) {
    if (!_world) return;
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    // Parents first, as in the write-back, so that a child's world pose is written last.
    SortBodies();
    for (BodyRecord* b : _bodies) {
        if (!b->Interpolated || !b->Built) continue;
        SyncBodyPose(*b);
        const Pose& from = b->DrawFrom;
        const Pose& to = b->DrawTo;
        // Equal ends are copied, not blended, so a body at rest or turned by code shows its pose
        // to the bit.
        const glm::vec3 p = from.P == to.P ? to.P : glm::mix(from.P, to.P, alpha);
        const glm::quat q = from.Q == to.Q ? to.Q : glm::normalize(glm::slerp(from.Q, to.Q, alpha));
        if (p == b->SyncPos && q == b->SyncRot) continue;
        Transform* t = b->T;
        t->SetPositionAndRotation(p, q);
        b->SyncPos = t->Position();
        b->SyncRot = t->Rotation();
    }
}

void WorldImpl::SetInterpolated(BodyRecord& b, bool on) {
    if (b.Interpolated == on) return;
    if (!b.Built) {
        // The first build takes the transform as it is, for either kind.
        b.Interpolated = on;
        return;
    }
    if (on) {
        // The transform holds the physics pose (a game write over it is taken at the next sync,
        // as a write over the drawn pose).
        b.Interpolated = true;
        b.DrawFrom = b.DrawTo = ObjectPose(b);
        return;
    }
    SyncBodyPose(b);
    b.Interpolated = false;
    const Pose pose = ObjectPose(b);
    b.T->SetPositionAndRotation(pose.P, pose.Q);
    b.SyncPos = b.T->Position();
    b.SyncRot = b.T->Rotation();
}

void WorldImpl::TakeTransform(BodyRecord& b, bool position, bool rotation) {
    const Transform* t = b.T;
    const glm::vec3 p = t->Position();
    const glm::quat q = t->Rotation();
    b.SyncPos = p;
    b.SyncRot = q;
    if (!b.Built || (!position && !rotation)) return;  // the first build takes the transform
    const Pose physics = ObjectPose(b);
    const Pose target{position ? p : physics.P, rotation ? q : physics.Q};
    Teleport(b, target);
    if (position) {
        b.DrawFrom = b.DrawTo = target;
    } else {
        b.DrawFrom.Q = target.Q;
        b.DrawTo.Q = target.Q;
    }
}

Pose WorldImpl::PendingPose(const BodyRecord& b) const {
    const Pose physics = ObjectPose(b);
    const glm::vec3 p = b.T->Position();
    const glm::quat q = b.T->Rotation();
    return {p != b.SyncPos ? p : physics.P, q != b.SyncRot ? q : physics.Q};
}

Pose WorldImpl::ColliderPose(const Collider& c) const {
    const ColliderRecord* r = RecordOf(c);
    if (r && r->Body && r->Body->Interpolated && r->Body->Built)
        return PendingPose(*r->Body) * RelativeShapePose(c, *r->Body->Owner->GetGameObject());
    return ShapeWorldPose(c);
}

}  // namespace engine::detail
