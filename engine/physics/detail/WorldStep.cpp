// One physics step: transform sync in, forces and kinematic moves, Bullet's step, write-back.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

Pose RelativeShapePose(const Collider& c, const GameObject& root);
Pose ShapeWorldPose(const Collider& c);

namespace {

// Exact comparison: a pose holding NaN never equals anything, and q and -q count as different
// although they turn alike.
bool Same(const Pose& a, const Pose& b) {
    return a.P == b.P && a.Q == b.Q;
}

glm::vec3 Clamp01Scale(glm::vec3 v, float factor) {
    return v * std::max(0.0f, factor);
}

}  // namespace

// A body's world transform is the object's pose times Offset, as Teleport writes it, so the
// inverse of Offset takes it back to the object's pose.
Pose WorldImpl::ObjectPose(const BodyRecord& b) const {
    return Pose::From(b.Body->getWorldTransform()) * b.Offset.Inverse();
}

// Jumps the body to the given pose of its object and leaves its velocities alone. The
// interpolation transform is set too, or Bullet would still hold the old pose there. A kinematic
// body is not woken, and the bounds are refreshed only while the body is in the world.
void WorldImpl::Teleport(BodyRecord& b, Pose objectPose) {
    btRigidBody& body = *b.Body;
    const btTransform t = (objectPose * b.Offset).ToBt();
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (!b.Kinematic) body.activate(true);
    if (b.InBullet) _world->updateSingleAabb(&body);
    PlaceTriggers(b);
}

// Brings transform edits made since the last sync into Bullet. The first flush takes changes
// already queued, the loops compare transforms with their last synced values, and the closing
// flush takes what they marked dirty, so that the step sees current shapes.
void WorldImpl::SyncTransforms() {
    if (!_world) return;
    FlushDirty();
    for (BodyRecord* b : _bodies) {
        Transform* t = b->T;
        if (t->Parent() != b->Parent) {
            b->Parent = t->Parent();
            int depth = 0;
            for (const Transform* p = b->Parent; p; p = p->Parent()) ++depth;
            b->Depth = depth;
            _bodiesUnsorted = true;
        }
        if (b->Idle) continue;
        const glm::vec3 scale = t->LossyScale();
        if (scale != b->SyncScale) {
            for (ColliderRecord* c : b->Solids) c->ShapeDirty = true;
            for (ColliderRecord* c : b->Triggers) c->ShapeDirty = true;
            MarkDirty(*b);
        }
        SyncBodyPose(*b);
    }
    for (ColliderRecord* c : _colliders) SyncCollider(*c);
    FlushDirty();
}

void WorldImpl::SyncBodyPose(BodyRecord& b) {
    Transform* t = b.T;
    const glm::vec3 p = t->Position();
    const glm::quat q = t->Rotation();
    // Unmoved since the last sync or write-back. A NaN differs from itself, so a broken pose gets
    // past this test to the one below.
    if (p == b.SyncPos && q == b.SyncRot) return;
    if (!Finite(p) || !Finite(q)) {
        Log::Warning("Rigidbody on '{}': its transform is not finite; the body stays where it was",
                     b.Owner->Name());
        const Pose keep = ObjectPose(b);
        t->SetPosition(keep.P);
        t->SetRotation(keep.Q);
        // Reads back rather than storing keep, since the transform may round what it was given and
        // the next exact comparison would then see a move.
        b.SyncPos = t->Position();
        b.SyncRot = t->Rotation();
        return;
    }
    if (b.Interpolated) {
        TakeTransform(b, p != b.SyncPos, q != b.SyncRot);
        return;
    }
    b.SyncPos = p;
    b.SyncRot = q;
    Teleport(b, Pose{p, q});
}

void WorldImpl::SyncCollider(ColliderRecord& c) {
    const Collider& owner = *c.Owner;
    const Transform* t = c.T;
    const int layer = c.OwnerObject->Layer();
    if (t->Parent() != c.Parent) {
        // Moved under another parent: it may belong to another body now.
        BodyRecord* now = FindBodyFor(owner, nullptr);
        c.Parent = t->Parent();
        if (now != c.Body) {
            PurgeColliderPairs(c.Index, c.Body == nullptr);
            Detach(c);
            Attach(c, now);
            return;
        }
    }
    if (layer != c.Layer) {
        c.Layer = layer;
        Readd(c);
    }
    if (c.Body) {
        // Only colliders on objects below the body's can move relative to it.
        if (t != c.Body->T) {
            // A changed scale calls for a new shape; a mere shift or turn against the body only
            // marks the body dirty.
            if (t->LossyScale() != c.SyncScale) c.ShapeDirty = true;
            if (c.ShapeDirty || !Same(RelativeShapePose(owner, *c.Body->Owner->GetGameObject()), c.SyncRel))
                MarkDirty(*c.Body);
        }
        return;
    }
    const glm::vec3 scale = t->LossyScale();
    if (scale != c.SyncScale) {
        RemoveOwnObject(c);
        BuildColliderShape(c);
        AddOwnObject(c);
    }
    const glm::vec3 p = t->Position();
    const glm::quat q = t->Rotation();
    if (p == c.SyncPos && q == c.SyncRot) return;
    if (!Finite(p) || !Finite(q)) {
        Log::Warning("{} on '{}': its transform is not finite; the collider stays where it was",
                     owner.TypeName(), owner.Name());
        owner.GetTransform()->SetPosition(c.SyncPos);
        owner.GetTransform()->SetRotation(c.SyncRot);
        c.SyncPos = t->Position();
        c.SyncRot = t->Rotation();
        return;
    }
    c.SyncPos = p;
    c.SyncRot = q;
    c.Object->setWorldTransform(ShapeWorldPose(owner).ToBt());
    _world->updateSingleAabb(c.Object.get());
}

void WorldImpl::PrepareBodies(float dt) {
    for (BodyRecord* b : _bodies) {
        Rigidbody& rb = *b->Owner;
        btRigidBody& body = *b->Body;
        Rigidbody::Pending& pending = rb._pending;
        if (b->Kinematic) {
            if (b->Pending) pending = {};
            b->Pending = false;
            b->Moved = b->HasMove || b->HasTurn;
            if (b->Moved) {
                // An idle body's pose was not followed; it starts from where its transform is.
                if (b->Idle) body.setWorldTransform((Pose{b->T->Position(), b->T->Rotation()} * b->Offset).ToBt());
                // Bullet's kinematic contract: the new pose now, the velocity that reaches it.
                const Pose from = Pose::From(body.getWorldTransform());
                const Pose current = from * b->Offset.Inverse();
                const Pose target =
                    Pose{b->HasMove ? b->MoveTarget : current.P, b->HasTurn ? b->TurnTarget : current.Q} *
                    b->Offset;
                glm::quat dq = target.Q * glm::inverse(from.Q);
                // q and -q are the same rotation; a non-negative w picks the shorter way. With w =
                // -0.5 the angle would be 240 degrees, negated it is 120.
                if (dq.w < 0.0f) dq = -dq;
                const float angle = 2.0f * std::acos(std::clamp(dq.w, -1.0f, 1.0f));
                const float s = std::sqrt(std::max(0.0f, 1.0f - dq.w * dq.w));
                const glm::vec3 axis = s > 1e-6f ? glm::vec3(dq.x, dq.y, dq.z) / s : glm::vec3(0.0f);
                // Moving 0.1 m in a 0.02 s step gives 5 m/s.
                body.setLinearVelocity(ToBt((target.P - from.P) / dt));
                body.setAngularVelocity(ToBt(axis * (angle / dt)));
                // The interpolation pose stays at the start: Bullet derives the same velocity from
                // the two poses when the step begins.
                body.setWorldTransform(target.ToBt());
                if (b->InBullet) _world->updateSingleAabb(&body);
                PlaceTriggers(*b);
            } else {
                // Without a target the velocity left from the last move must go, or Bullet would
                // carry the body on.
                body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
                body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            }
            b->HasMove = b->HasTurn = false;
            b->PreVelocity = ToGlm(body.getLinearVelocity());
            continue;
        }
        // On a dynamic body a move is a jump: the velocity it has is kept.
        if (b->HasMove || b->HasTurn) {
            const Pose current = ObjectPose(*b);
            Teleport(*b,
                     Pose{b->HasMove ? b->MoveTarget : current.P, b->HasTurn ? b->TurnTarget : current.Q});
            b->HasMove = b->HasTurn = false;
        }
        // A sleeping body with nothing queued is left asleep; one with queued forces goes on and
        // is woken below.
        if (!body.isActive() && !b->Pending) {
            b->PreVelocity = glm::vec3(0.0f);
            continue;
        }
        glm::vec3 v = ToGlm(body.getLinearVelocity());
        glm::vec3 w = ToGlm(body.getAngularVelocity());
        if (b->Pending) {
            b->Pending = false;
            const float invMass = 1.0f / rb.Mass();
            // Forces act over the step, impulses at once: with mass 2 and dt 0.02, a force of 10
            // adds 0.1 m/s and an impulse of 10 adds 5. Acceleration and VelocityChange skip the
            // mass.
            v += (pending.Force * invMass + pending.Acceleration) * dt + pending.Impulse * invMass +
                 pending.VelocityChange;
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            w += ToGlm(invI * ToBt(pending.Torque * dt + pending.AngularImpulse)) +
                 pending.AngularAcceleration * dt + pending.AngularVelocityChange;
            pending = {};
            body.activate(true);
        }
        // Drag 5 at dt 0.02 keeps 0.9 of the speed; from 50 up the factor is held at 0, so drag
        // stops a body but cannot reverse it.
        v = Clamp01Scale(v, 1.0f - b->Drag * dt);
        w = Clamp01Scale(w, 1.0f - b->AngularDrag * dt);
        const float spin2 = glm::dot(w, w);
        if (spin2 > b->MaxAngularVelocity * b->MaxAngularVelocity)
            w *= b->MaxAngularVelocity / std::sqrt(spin2);
        // Applied last, so that an axis with a factor of 0 gets no velocity from what was queued.
        v *= ToGlm(body.getLinearFactor());
        w *= ToGlm(body.getAngularFactor());
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        b->PreVelocity = v;
    }
}

void WorldImpl::WriteBack() {
    SortBodies();
    for (BodyRecord* b : _bodies) {
        btRigidBody& body = *b->Body;
        // Kinematic bodies report a move through the flag PrepareBodies set, dynamic ones by being
        // awake.
        const bool moved = b->Kinematic ? b->Moved : body.isActive();
        b->Moved = false;
        // An interpolated body's transform is left to the drawing pass; the step only moves the
        // two poses it is drawn between.
        if (b->Interpolated) b->DrawFrom = b->DrawTo;
        // Tested after the shift above, so a body that came to rest has both drawing poses equal
        // and stops.
        if (!moved) continue;
        Transform* t = b->T;
        const Pose bodyPose = Pose::From(body.getWorldTransform());
        if (!Finite(bodyPose.P) || !Finite(bodyPose.Q) || !Finite(body.getLinearVelocity()) ||
            !Finite(body.getAngularVelocity())) {
            Log::Warning(
                "Rigidbody on '{}': the simulation went out of range; the body was stopped at its last pose",
                b->Owner->Name());
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            // DrawTo and the Sync values have not been overwritten yet in this pass, so they still
            // hold the last good pose.
            Teleport(*b, b->Interpolated ? b->DrawTo : Pose{b->SyncPos, b->SyncRot});
            continue;
        }
        const Pose pose = b->OffsetIsIdentity ? bodyPose : bodyPose * b->Offset.Inverse();
        if (b->Interpolated) {
            b->DrawTo = pose;
            if (!b->Triggers.empty()) PlaceTriggers(*b);
            continue;
        }
        t->SetPosition(pose.P);
        t->SetRotation(pose.Q);
        // What the transform reads back is what the next sync compares with.
        b->SyncPos = t->Position();
        b->SyncRot = t->Rotation();
        if (!b->Triggers.empty()) PlaceTriggers(*b);
    }
}

// The order matters: transforms first, so that forces and moves start from current poses; then
// wheels, which add to the velocities PrepareBodies left; then Bullet's step, whose poses
// WriteBack stores.
void WorldImpl::Step(float dt) {
    ++Steps;
    // Written as !(dt > 0) so that NaN is refused as well; PrepareBodies divides by dt.
    if (!_world || !(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    PrepareBodies(dt);
    StepWheels(dt);
    StepJoints();
    // With 0 substeps Bullet takes one step of exactly dt and carries no remainder of time over.
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
}

}  // namespace engine::detail
