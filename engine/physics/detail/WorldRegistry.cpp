// Bodies and colliders joining and leaving the world, and building a body's compound and mass.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine::detail {
namespace {

// Creates and frees the records that tie colliders and rigid bodies to Bullet objects, and finds
// the nearest body at or above each collider. A solid with a body becomes part of that body's
// shape; triggers and bodiless colliders have a collision object of their own. Work on a body is
// queued by MarkDirty and done in FlushDirty, while a bodiless collider is built on the spot.
// Removal purges the contact pairs first, then detaches, and frees the record's slot last, because
// the earlier steps still read the record.
int DepthOf(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Fills the gap with the last item, so the list's order is lost; RemoveBody therefore marks the
// bodies as unsorted. An item that is not listed is ignored.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

// Climbs from the collider to the root, applying scale, rotation and translation at each level,
// and at the end only the root's scale, as its position and rotation belong to the body's pose. A
// centre of (1, 0, 0) under a child with scale 2 and position (0, 3, 0) becomes (2, 3, 0), and a
// root scale of 2 makes it (4, 6, 0).
Pose RelativeShapePose(const Collider& c, const GameObject& root) {
    // Composed from local values only, so it does not drift while the body moves.
    glm::vec3 p = c.Center();
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform* stop = root.GetTransform();
    for (const Transform* t = c.GetTransform(); t && t != stop; t = t->Parent()) {
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        q = t->LocalRotation() * q;
    }
    return {stop->LossyScale() * p, q};
}

Pose ShapeWorldPose(const Collider& c) {
    const Transform* t = c.GetTransform();
    return {t->TransformPoint(c.Center()), t->Rotation()};
}

// A record pointer counts only while its epoch matches the world's; a stale one is treated as no
// record and is never followed.
ColliderRecord* WorldImpl::RecordOf(const Collider& c) const {
    return c._epoch == _epoch ? c._record : nullptr;
}

BodyRecord* WorldImpl::RecordOf(const Rigidbody& b) const {
    return b._epoch == _epoch ? b._record : nullptr;
}

// Takes a freed slot before growing the list. Each record is allocated separately, so pointers to
// it stay valid when the slot list grows, while its Index may have belonged to an earlier
// collider.
ColliderRecord* WorldImpl::NewColliderRecord() {
    uint32_t index;
    if (!_freeColliders.empty()) {
        index = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(_colliderSlots.size());
        _colliderSlots.emplace_back();
    }
    _colliderSlots[index] = std::make_unique<ColliderRecord>();
    _colliderSlots[index]->Index = index;
    return _colliderSlots[index].get();
}

BodyRecord* WorldImpl::NewBodyRecord() {
    uint32_t index;
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(_bodySlots.size());
        _bodySlots.emplace_back();
    }
    _bodySlots[index] = std::make_unique<BodyRecord>();
    _bodySlots[index]->Index = index;
    return _bodySlots[index].get();
}

// Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody without a
// record in this world is passed over and the search goes on; except leaves out a body that is
// being removed.
BodyRecord* WorldImpl::FindBodyFor(const Collider& c, const BodyRecord* except) const {
    for (const GameObject* o = c.GetGameObject(); o; o = o->ParentObject())
        for (Component* comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp))
                if (BodyRecord* r = RecordOf(*rb); r && r != except) return r;
    return nullptr;
}

void WorldImpl::MarkDirty(BodyRecord& b) {
    // The flag keeps a body from being queued twice.
    if (b.Dirty) return;
    b.Dirty = true;
    _dirtyBodies.push_back(&b);
}

// Reads Body, Trigger and the body's list of solids, so Attach must have set them before.
void WorldImpl::BuildColliderShape(ColliderRecord& c) {
    const Collider& owner = *c.Owner;
    const ColliderShape desc = owner.Shape();
    const glm::vec3 scale = owner.GetTransform()->LossyScale();
    bool hullFromMesh = false;
    if (desc.Type == ColliderShape::Kind::TriangleMesh && c.Body && !c.Trigger) {
        // A triangle surface cannot move with a body (a lone one on a kinematic body can).
        hullFromMesh = !(c.Body->Owner->IsKinematic() && c.Body->Solids.size() <= 1);
        if (hullFromMesh)
            Log::Warning("MeshCollider on '{}': a non-convex mesh on a Rigidbody is used as its convex hull",
                         owner.Name());
    }
    bool clamped = false;
    c.Geom = BuildGeom(desc, scale, hullFromMesh, clamped);
    // Warns once per collider until ColliderChanged clears SizeWarned, so repeated rebuilds do not
    // flood the log.
    if (clamped && !c.SizeWarned)
        Log::Warning("{} on '{}': zero, negative or invalid size; clamped to {}", owner.TypeName(),
                     owner.Name(), kMinColliderSize);
    c.SizeWarned = c.SizeWarned || clamped;
    c.Shape = CreateBulletShape(c.Geom, c.Storage);
    c.Shape->setUserPointer(&c);
    c.SyncScale = scale;
    c.ShapeDirty = false;
}

// Needs c.Shape to be built already, as the object only points to it.
void WorldImpl::AddOwnObject(ColliderRecord& c) {
    c.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.Object;
    o.setCollisionShape(c.Shape.get());
    int flags = NeedsMaterialCallback(c.Material) ? btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : 0;
    if (c.Trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= c.Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    o.setCollisionFlags(flags);
    // Static objects rest like Bullet's own static bodies; triggers on bodies always look.
    o.forceActivationState(c.Body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(BulletFriction(c.Material));
    o.setRestitution(c.Material.Bounciness);
    o.setUserIndex(static_cast<int>(c.Trigger ? ObjKind::Trigger : ObjKind::Static));
    o.setUserIndex2(static_cast<int>(c.Index));
    o.setUserPointer(&c);
    // A trigger on a body is placed from Bullet's pose of that body, not from the transform, which
    // may hold an interpolated pose.
    o.setWorldTransform(c.Body ? (Pose::From(c.Body->Body->getWorldTransform()) * c.InBody).ToBt()
                               : ShapeWorldPose(*c.Owner).ToBt());
    // Group 1 with all mask bits set lets the broadphase pair it with everything added the same
    // way; layers play no part in this filter.
    _world->addCollisionObject(&o, 1, -1);
    c.InBullet = true;
}

void WorldImpl::RemoveOwnObject(ColliderRecord& c) {
    // The world keeps a raw pointer, so the object has to leave it before it is freed.
    if (c.Object && c.InBullet) _world->removeCollisionObject(c.Object.get());
    c.Object.reset();
    c.InBullet = false;
}

void WorldImpl::Attach(ColliderRecord& c, BodyRecord* body) {
    c.Body = body;
    c.Trigger = c.Owner->IsTrigger();
    c.Material = c.Owner->Material();
    const Transform* t = c.Owner->GetTransform();
    c.Parent = t->Parent();
    c.Layer = c.Owner->GetGameObject()->Layer();
    c.SyncPos = t->Position();
    c.SyncRot = t->Rotation();
    // With a body, the collider is only listed and the body queued; shape and placement follow in
    // the rebuild. Without one, both are made at once below.
    if (body) {
        (c.Trigger ? body->Triggers : body->Solids).push_back(&c);
        c.ShapeDirty = true;  // built with the body, which decides hull or surface
        MarkDirty(*body);
        return;
    }
    BuildColliderShape(c);
    AddOwnObject(c);
}

void WorldImpl::Detach(ColliderRecord& c) {
    RemoveOwnObject(c);
    if (BodyRecord* b = c.Body) {
        if (c.Trigger) {
            std::erase(b->Triggers, &c);
        } else {
            std::erase(b->Solids, &c);
            // Bullet must never see a freed child: take it out of the body's shape now.
            if (b->Compound && c.Shape) b->Compound->removeChildShape(c.Shape.get());
            // The body may use this shape directly instead of through the compound, so it gets its
            // empty shape until the rebuild.
            if (b->Body->getCollisionShape() == c.Shape.get()) b->Body->setCollisionShape(b->Empty.get());
            b->SuppressExits = true;
        }
        MarkDirty(*b);
    }
    c.Body = nullptr;
    c.ChildIndex = -1;
}

void WorldImpl::AddCollider(Collider& c) {
    if (RecordOf(c)) return;
    EnsureBullet();
    ColliderRecord* r = NewColliderRecord();
    r->Owner = &c;
    r->T = c.GetTransform();
    r->OwnerObject = c.GetGameObject();
    r->OwnerId = c.Id();
    c._record = r;
    c._epoch = _epoch;
    _colliders.push_back(r);
    Attach(*r, FindBodyFor(c, nullptr));
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRecord* r = RecordOf(c);
    if (!r) return;
    PurgeColliderPairs(r->Index, r->Body == nullptr);
    Detach(*r);
    SwapRemove(_colliders, r);
    c._record = nullptr;
    // Copied out first, because resetting the slot frees r.
    const uint32_t index = r->Index;
    _colliderSlots[index].reset();
    _freeColliders.push_back(index);
}

void WorldImpl::ColliderChanged(Collider& c) {
    ColliderRecord* r = RecordOf(c);
    if (!r) return;
    BodyRecord* body = r->Body;
    if (r->Trigger != c.IsTrigger()) {
        // Solid and trigger pairs are different pairs: the old ones end silently.
        PurgeColliderPairs(r->Index, body == nullptr);
        Detach(*r);
        // The body stays the same; Attach only files the collider under the other list and reads
        // its settings again.
        Attach(*r, body);
        return;
    }
    r->Material = c.Material();
    r->SizeWarned = false;
    if (body) {
        r->ShapeDirty = true;
        MarkDirty(*body);
        return;
    }
    // A bodiless collider gets a new object, taken out before its shape is replaced so that Bullet
    // never holds the old one.
    RemoveOwnObject(*r);
    BuildColliderShape(*r);
    AddOwnObject(*r);
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (RecordOf(rb)) return;
    EnsureBullet();
    BodyRecord* b = NewBodyRecord();
    b->Owner = &rb;
    b->OwnerId = rb.Id();
    b->Interpolated = rb.Interpolation() == RigidbodyInterpolation::Interpolate;
    b->Order = ++_nextOrder;
    b->Empty = std::make_unique<btEmptyShape>();
    // No motion state is given, so Bullet does not write the body's pose anywhere by itself.
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, b->Empty.get());
    b->Body = std::make_unique<btRigidBody>(info);
    b->Body->setUserIndex(static_cast<int>(ObjKind::Body));
    // Collider and body slots both count from 0, so kBodySide tells a body's index from a
    // collider's equal one.
    b->Body->setUserIndex2(static_cast<int>(b->Index | kBodySide));
    b->Body->setUserPointer(b);
    // RemoveBody stores the velocities in the component, so a body that leaves and joins again
    // carries on at the same speed.
    b->Body->setLinearVelocity(ToBt(rb._velocity));
    b->Body->setAngularVelocity(ToBt(rb._angularVelocity));
    Transform* t = rb.GetTransform();
    b->T = t;
    b->Parent = t->Parent();
    b->Depth = DepthOf(t);
    rb._record = b;
    rb._epoch = _epoch;
    _bodies.push_back(b);
    _bodiesUnsorted = true;
    b->Dirty = false;
    MarkDirty(*b);
    // Claim the colliders below that now have this body as their nearest one.
    for (Collider* c : rb.GetGameObject()->GetComponentsInChildren<Collider>(false)) {
        ColliderRecord* cr = RecordOf(*c);
        // A collider with a nearer body between it and this one stays where it is; one that was
        // static or belonged to a body further up moves here.
        if (!cr || cr->Body == b || FindBodyFor(*c, nullptr) != b) continue;
        PurgeColliderPairs(cr->Index, cr->Body == nullptr);
        Detach(*cr);
        Attach(*cr, b);
    }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = RecordOf(rb);
    if (!b) return;
    rb._velocity = ToGlm(b->Body->getLinearVelocity());
    rb._angularVelocity = ToGlm(b->Body->getAngularVelocity());
    PurgeBodyPairs(*b);
    // Joints go before the body leaves Bullet, while the body they refer to still exists.
    DropJointsOf(b->Body.get());
    RemoveFromBullet(*b);
    // A copy, because Detach erases from the body's own lists during the loop.
    std::vector<ColliderRecord*> colliders = b->Solids;
    colliders.insert(colliders.end(), b->Triggers.begin(), b->Triggers.end());
    for (ColliderRecord* c : colliders) Detach(*c);
    // Must come after the loop: Detach can queue the body again, and a leftover entry would have
    // FlushDirty follow a freed record.
    std::erase(_dirtyBodies, b);
    SwapRemove(_bodies, b);
    _bodiesUnsorted = true;
    rb._record = nullptr;
    const uint32_t index = b->Index;
    // The colliders fall to a body further up, or become static.
    for (ColliderRecord* c : colliders) Attach(*c, FindBodyFor(*c->Owner, b));
    _bodySlots[index].reset();
    _freeBodies.push_back(index);
}

void WorldImpl::BodyChanged(Rigidbody& rb, bool rebuild) {
    BodyRecord* b = RecordOf(rb);
    if (!b) return;
    // A change of kinematic state needs a rebuild, as it also decides whether a mesh is used as
    // surface or hull.
    if (rebuild || rb.IsKinematic() != b->Kinematic) {
        MarkDirty(*b);
        return;
    }
    ApplyBodyProperties(*b);
}

void WorldImpl::RemoveFromBullet(BodyRecord& b) {
    if (b.InBullet) _world->removeRigidBody(b.Body.get());
    b.InBullet = false;
}

void WorldImpl::AddToBullet(BodyRecord& b) {
    if (b.InBullet) return;
    _world->addRigidBody(b.Body.get(), 1, -1);
    b.InBullet = true;
}

void WorldImpl::SortBodies() {
    if (!_bodiesUnsorted) return;
    // Parents write their transforms before their children, so a child's world pose stays put.
    std::sort(_bodies.begin(), _bodies.end(), [](const BodyRecord* a, const BodyRecord* b) {
        // Order breaks ties between bodies of equal depth, so the result is the same on every sort
        // although std::sort is not stable.
        return a->Depth != b->Depth ? a->Depth < b->Depth : a->Order < b->Order;
    });
    _bodiesUnsorted = false;
}

void WorldImpl::FlushDirty() {
    // The queue is moved out before it is walked, so a rebuild that marks another body adds to a
    // fresh list and the outer loop picks it up.
    while (!_dirtyBodies.empty()) {
        std::vector<BodyRecord*> dirty = std::move(_dirtyBodies);
        _dirtyBodies.clear();
        for (BodyRecord* b : dirty)
            if (b->Dirty) RebuildBody(*b);
    }
}

}  // namespace engine::detail
