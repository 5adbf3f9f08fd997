// Building a body: its shape (one collider directly, or a compound), centre of mass, inertia and
// the Bullet flags that carry the component's settings.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

Pose RelativeShapePose(const Collider& c, const GameObject& root);

namespace {

// The floor follows the mass: 10 kg gives 0.00001 per axis. Zero, negative, infinite and NaN
// components are all replaced by it.
btVector3 SafeInertia(const btVector3& inertia, float mass) {
    // Flat or degenerate shapes give zero inertia, which Bullet turns into infinite resistance.
    const float floor = std::max(mass, 1e-4f) * 1e-6f;
    auto fix = [&](btScalar v) { return std::isfinite(v) && v > floor ? v : floor; };
    return btVector3(fix(inertia.x()), fix(inertia.y()), fix(inertia.z()));
}

}  // namespace

// Reassembles shape, body frame, mass and flags around the same btRigidBody. Bullet's frame sits
// at the centre of mass, so Offset leads from the object to that frame and InBody places each
// collider within it.
void WorldImpl::RebuildBody(BodyRecord& b) {
    b.Dirty = false;
    Rigidbody& rb = *b.Owner;
    RemoveFromBullet(b);
    const GameObject& object = *rb.GetGameObject();
    const Transform* t = rb.GetTransform();
    // An interpolated body's transform shows a drawn pose, which must not move the body.
    const bool keepDrawn = b.Built && b.Interpolated;
    const Pose objectPose = keepDrawn ? PendingPose(b) : Pose{t->Position(), t->Rotation()};
    const glm::vec3 scale = t->LossyScale();

    // The body lets go of its old shape before the compound is freed and collider shapes are
    // rebuilt, so it never points at a destroyed one.
    b.Body->setCollisionShape(b.Empty.get());
    b.Compound.reset();
    std::vector<Pose> rel;
    for (size_t i = 0; i < b.Solids.size(); ++i) {
        ColliderRecord& c = *b.Solids[i];
        if (c.ShapeDirty) BuildColliderShape(c);
        rel.push_back(RelativeShapePose(*c.Owner, object));
        c.SyncRel = rel.back();
        // Matches the order in which children are added to the compound below; both follow Solids.
        c.ChildIndex = static_cast<int>(i);
    }

    const float mass = rb.Mass();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    btCollisionShape* shape = b.Empty.get();
    if (b.Solids.size() == 1 && !rb._customCenterOfMass) {
        // One collider: the body frame is the shape's own, so Bullet sees a plain shape.
        b.Offset = rel[0];
        shape = b.Solids[0]->Shape.get();
        // Bullet cannot compute inertia for concave shapes. Theirs stays zero and SafeInertia
        // raises it.
        if (!shape->isConcave()) shape->calculateLocalInertia(mass, inertia);
        b.Solids[0]->InBody = Pose{};
    } else if (!b.Solids.empty()) {
        b.Compound = std::make_unique<btCompoundShape>();
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (size_t i = 0; i < b.Solids.size(); ++i) {
            // Children are first placed relative to the object, because the centre of mass and the
            // principal axes are computed from these positions. They are moved into the final
            // frame afterwards.
            b.Compound->addChildShape(rel[i].ToBt(), b.Solids[i]->Shape.get());
            // The minimum keeps the total above zero when shapes have no volume.
            masses.push_back(std::max(Volume(b.Solids[i]->Geom), 1e-9f));
            total += masses.back();
        }
        // Shares the mass by volume: 6 kg over volumes 1 and 2 becomes 2 and 4.
        for (btScalar& m : masses) m = mass * m / total;
        btTransform principal;
        b.Compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        Pose offset = Pose::From(principal);
        // A custom centre replaces the position only; the rotation remains that of the principal
        // axes.
        if (rb._customCenterOfMass) offset.P = rb._centerOfMass * scale;
        for (size_t i = 0; i < b.Solids.size(); ++i) {
            b.Solids[i]->InBody = offset.Inverse() * rel[i];
            b.Compound->updateChildTransform(static_cast<int>(i), b.Solids[i]->InBody.ToBt(), false);
        }
        b.Compound->recalculateLocalAabb();
        b.Offset = offset;
        shape = b.Compound.get();
    } else {
        // Without solids there is no shape to derive inertia from, so each axis gets a tenth of
        // the mass: 5 kg gives 0.5.
        b.Offset =
            Pose{rb._customCenterOfMass ? rb._centerOfMass * scale : glm::vec3(0.0f), glm::quat(1, 0, 0, 0)};
        inertia = btVector3(1.0f, 1.0f, 1.0f) * (mass * 0.1f);
    }
    b.Body->setCollisionShape(shape);
    b.OffsetIsIdentity = b.Offset.P == glm::vec3(0.0f) && b.Offset.Q == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

    // The old state is saved before it is overwritten, because the velocity reset and the drawn
    // poses below depend on it.
    const bool wasBuilt = b.Built;
    const bool wasKinematic = b.Kinematic;
    b.Kinematic = rb.IsKinematic();
    b.Built = true;
    ++b.Builds;
    // The callback flag is cleared and worked out again, since the collider that needed it may
    // have gone.
    int flags = b.Body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    for (const ColliderRecord* c : b.Solids)
        if (NeedsMaterialCallback(c->Material)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.Body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        b.Body->setMassProps(mass, SafeInertia(inertia, mass));
    }
    b.Body->setCollisionFlags(flags);
    if (wasBuilt && wasKinematic != b.Kinematic) {
        b.Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b.Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (!b.Solids.empty()) {
        // A body has a single friction and restitution value, so the first solid supplies both.
        b.Body->setFriction(BulletFriction(b.Solids[0]->Material));
        b.Body->setRestitution(b.Solids[0]->Material.Bounciness);
    }
    // With the object at (2,0,0), unrotated, and an offset of (0,1,0), Bullet's transform lands at
    // (2,1,0).
    b.Body->setCenterOfMassTransform((objectPose * b.Offset).ToBt());
    // The world-space inertia depends on both the new rotation and the new mass properties, so it
    // is refreshed after both are set.
    b.Body->updateInertiaTensor();
    if (!keepDrawn) {
        b.SyncPos = objectPose.P;
        b.SyncRot = objectPose.Q;
    }
    if (!wasBuilt) b.DrawFrom = b.DrawTo = objectPose;
    b.SyncScale = scale;
    ApplyBodyProperties(b);
    b.Idle = b.Kinematic && !b.Interpolated && !b.Held && b.Solids.empty() && b.Triggers.empty();
    if (!b.Idle) AddToBullet(b);

    // Triggers come last because InBody needs the final Offset. Their objects are remade only when
    // the shape changed or none exists; PlaceTriggers then positions them all.
    for (ColliderRecord* c : b.Triggers) {
        const Pose r = RelativeShapePose(*c->Owner, object);
        c->SyncRel = r;
        c->InBody = b.Offset.Inverse() * r;
        if (c->ShapeDirty || !c->Object) {
            RemoveOwnObject(*c);
            BuildColliderShape(*c);
            AddOwnObject(*c);
        }
    }
    PlaceTriggers(b);
}

// Reads the collision shape and the Kinematic flag, so RebuildBody calls it only after both are
// set.
void WorldImpl::ApplyBodyProperties(BodyRecord& b) {
    const Rigidbody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    b.Drag = rb.Drag();
    b.AngularDrag = rb.AngularDrag();
    b.MaxAngularVelocity = rb.MaxAngularVelocity();
    if (rb.UseGravity()) {
        // With the disable flag set, Bullet's world does not overwrite the body's gravity with its
        // own, so the zero set below holds.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(Gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const RigidbodyConstraints c = rb.Constraints();
    auto free = [&](RigidbodyConstraints bit) { return HasAny(c, bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    // Drag is ours (see the step); Bullet's own damping stays off.
    body.setDamping(0.0f, 0.0f);
    if (rb.DetectionMode() != CollisionDetectionMode::Discrete && body.getCollisionShape() != b.Empty.get()) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // Sizes the sweep by the thinnest direction so that the swept sphere stays within the
        // shape. Half extents 1, 0.5 and 0.2 give a threshold of 0.1 and a radius of 0.18.
        const float inner = std::min({half.x(), half.y(), half.z()});
        body.setCcdMotionThreshold(inner * 0.5f);
        body.setCcdSweptSphereRadius(inner * 0.9f);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    body.setSleepingThresholds(rb.SleepThreshold(), rb.SleepThreshold());
    // Kinematic bodies are kept from falling asleep. The forced call is needed in both directions,
    // because Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION; without the reset, a
    // body turned dynamic could never sleep.
    if (b.Kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
    }
}

// Trigger objects do not follow the body by themselves, so each is placed from the body's current
// transform. Bounds are refreshed only for those in the world.
void WorldImpl::PlaceTriggers(BodyRecord& b) {
    const Pose body = Pose::From(b.Body->getWorldTransform());
    for (ColliderRecord* c : b.Triggers)
        if (c->Object) {
            c->Object->setWorldTransform((body * c->InBody).ToBt());
            if (c->InBullet) _world->updateSingleAabb(c->Object.get());
        }
}

}  // namespace engine::detail
