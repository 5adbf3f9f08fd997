// The Bullet world's life, its filter callbacks and the world settings.
#include "engine/physics/detail/WorldImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace engine::detail {
namespace {

// Creates, filters and tears down the Bullet world, and carries the settings that act on it.
// Building the world installs plain-function callbacks, which reach the owning WorldImpl through
// this pointer, so it must be set while the world exists. Pair filtering runs in two stages:
// OverlapFilter admits a broadphase pair if some collider pair in it is allowed, then the
// child-shape callback rejects single collider pairs inside compounds. Both stages ask
// ColliderPairAllowed. Since admitted pairs persist, a change of rule takes effect by removing
// objects from the world and adding them again.
WorldImpl* g_impl = nullptr;

struct SideInfo {
    ObjKind Kind = ObjKind::None;
    BodyRecord* Body = nullptr;
    ColliderRecord* Single = nullptr;  // the one collider it stands for, if it is one
    bool Trigger = false;
};

// Turns Bullet's user index and user pointer back into records. The index decides which record
// type the pointer is cast to, so the two must be set together on an object.
SideInfo Describe(const btCollisionObject* o) {
    SideInfo s;
    s.Kind = static_cast<ObjKind>(o->getUserIndex());
    switch (s.Kind) {
        case ObjKind::Static:
            s.Single = static_cast<ColliderRecord*>(o->getUserPointer());
            break;
        case ObjKind::Trigger:
            s.Single = static_cast<ColliderRecord*>(o->getUserPointer());
            // Stays null for a trigger that is attached to no body, which the overlap filter
            // relies on to tell static triggers apart.
            s.Body = s.Single->Body;
            s.Trigger = true;
            break;
        case ObjKind::Body:
            s.Body = static_cast<BodyRecord*>(o->getUserPointer());
            // Without a compound, the body's only solid stands for the whole body. Otherwise
            // Single stays null and callers must walk Solids.
            if (!s.Body->Compound && s.Body->Solids.size() == 1) s.Single = s.Body->Solids[0];
            break;
        case ObjKind::None:
            break;
    }
    return s;
}

bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderRecord*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderRecord*>(b->getUserPointer());
    if (!ca || !cb || !g_impl) return true;  // query shapes and Bullet's own helpers
    return g_impl->ColliderPairAllowed(*ca, *cb);
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    if (!g_impl) return false;
    const ColliderRecord* a = g_impl->ColliderOfWrapper(w0);
    const ColliderRecord* b = g_impl->ColliderOfWrapper(w1);
    if (!a || !b) return false;
    // The coefficients come from the materials, not from the Bullet objects, because an object
    // with the default material carries the square root of its friction.
    cp.m_combinedFriction = PhysicMaterial::Combine(a->Material.DynamicFriction, a->Material.FrictionCombine,
                                                    b->Material.DynamicFriction, b->Material.FrictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::Combine(a->Material.Bounciness, a->Material.BounceCombine,
                                                       b->Material.Bounciness, b->Material.BounceCombine);
    return true;
}

void ManifoldStartedCb(btPersistentManifold* const& m) {
    if (g_impl) g_impl->ManifoldStarted(m);
}

void ManifoldEndedCb(btPersistentManifold* const& m) {
    if (g_impl) g_impl->ManifoldEnded(m);
}

}  // namespace

namespace {

/// Bullet's world, except that an object leaving it takes the predictive contacts of continuous
/// bodies that name it along: Bullet would release them only at the next step, after the object's
/// memory is gone, and the release reports each manifold's end naming both objects.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Both removal overrides release the predictive contacts first, while the object and its
    // record can still be read by the manifold-ended callback.
    void removeRigidBody(btRigidBody* body) override {
        ReleasePredictiveContactsOf(body);
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        ReleasePredictiveContactsOf(object);
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }

private:
    void ReleasePredictiveContactsOf(const btCollisionObject* object) {
        // Walking backwards keeps the swap-and-pop correct: the manifold moved into slot i comes
        // from the end and has already been checked. With 5 entries and a match at 2, entry 4
        // moves to 2, and the walk goes on at 1.
        for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
            btPersistentManifold* manifold = m_predictiveManifolds[i];
            if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
            m_dispatcher1->releaseManifold(manifold);
            m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
            m_predictiveManifolds.pop_back();
        }
    }
};

}  // namespace

/// Decides which broadphase pairs exist at all: the body rules, then the collider rules.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(WorldImpl& w) : _w(w) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const SideInfo a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const SideInfo b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.Kind == ObjKind::None || b.Kind == ObjKind::None) return true;
        // Covers a body's own triggers too, since Describe gives them the same Body.
        if (a.Body && a.Body == b.Body) return false;
        if (!a.Trigger && !b.Trigger) {
            const bool dynA = a.Kind == ObjKind::Body && !a.Body->Kinematic;
            const bool dynB = b.Kind == ObjKind::Body && !b.Body->Kinematic;
            // Static and kinematic objects do not push each other, so a solid pair needs at least
            // one dynamic body. Pairs with a trigger skip this test, which lets a kinematic body
            // still set off a trigger.
            if (!dynA && !dynB) return false;
            if ((a.Kind == ObjKind::Body && a.Body->Solids.empty()) ||
                (b.Kind == ObjKind::Body && b.Body->Solids.empty()))
                return false;
        } else if (!a.Body && !b.Body) {
            return false;  // trigger events need a body on one side
        }
        return AnyPair(a, b);
    }

private:
    // Stops at the first allowed collider pair: 3 solids against 2 cost at most 6 checks. A true
    // result therefore does not mean that every collider pair is allowed. A body without solids
    // yields false.
    bool AnyPair(const SideInfo& a, const SideInfo& b) const {
        auto each = [](const SideInfo& s, auto&& fn) {
            if (s.Single) return fn(*s.Single);
            for (ColliderRecord* c : s.Body->Solids)
                if (fn(*c)) return true;
            return false;
        };
        return each(a, [&](const ColliderRecord& ca) {
            return each(b, [&](const ColliderRecord& cb) { return _w.ColliderPairAllowed(ca, cb); });
        });
    }
    WorldImpl& _w;
};

// Constructor and destructor are defined here because the header only forward-declares
// OverlapFilter, and the unique_ptr to it needs the complete type.
WorldImpl::WorldImpl() = default;

WorldImpl::~WorldImpl() {
    DestroyBullet();
}

WorldImpl& WorldImpl::Get() {
    return PhysicsWorld::Instance().Impl();
}

// Does nothing once the world exists. The parts are built in dependency order, as the world keeps
// raw pointers to the dispatcher, broadphase, solver and configuration; DestroyBullet frees them
// the other way round.
void WorldImpl::EnsureBullet() {
    if (_world) return;
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world =
        std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _filter = std::make_unique<OverlapFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Sleeping and static objects keep their boxes; whatever we move by hand is updated by hand.
    _world->setForceUpdateAllAabbs(false);
    g_impl = this;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &ContactAdded;
    gContactStartedCallback = &ManifoldStartedCb;
    gContactEndedCallback = &ManifoldEndedCb;
    // Settings changed before the world existed were only stored in the members, so they are
    // handed over now.
    ApplySettings();
}

void WorldImpl::DestroyBullet() {
    // The objects leave the world first, so that their pairs, contact manifolds and broadphase
    // proxies are freed by Bullet; the world does not own them, the records free them afterwards.
    DropAllJoints();
    if (_world) {
        btCollisionObjectArray& objects = _world->getCollisionObjectArray();
        while (objects.size() > 0) {
            btCollisionObject* o = objects[objects.size() - 1];
            // The upcast gives null for the plain collision objects of static colliders and
            // triggers.
            if (btRigidBody* body = btRigidBody::upcast(o))
                _world->removeRigidBody(body);
            else
                _world->removeCollisionObject(o);
        }
    }
    // The world goes before the filter, solver, broadphase, dispatcher and configuration it points
    // to. The pair cache also holds the filter by raw pointer.
    _world.reset();
    _colliders.clear();
    _bodies.clear();
    _dirtyBodies.clear();
    _colliderSlots.clear();
    _freeColliders.clear();
    _bodySlots.clear();
    _freeBodies.clear();
    _filter.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
    // Cleared only after the removals above, whose ended manifolds are still reported through
    // g_impl. The check leaves the callbacks alone if another instance has installed its own.
    if (g_impl == this) {
        g_impl = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
        gContactAddedCallback = nullptr;
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
    }
    // These come last because the manifold callbacks may still write to them while the objects are
    // being removed.
    ManifoldCounts.clear();
    ChangedKeys.clear();
    StartedManifolds.clear();
    TriggerManifolds.clear();
}

// Leaves no Bullet world behind; the defaults set here reach the next one when EnsureBullet
// applies the settings.
void WorldImpl::Reset() {
    DestroyBullet();
    // Counts up instead of returning to 1, so the value after a reset differs from the one before
    // it.
    ++_epoch;
    Gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    QueriesHitTriggers = true;
    BounceThreshold = 2.0f;
    SolverIterations = 10;
    Filter = nullptr;
    _ignored.clear();
    _wheels.clear();
    _joints.clear();
    TriggerPairs.clear();
    CollisionPairs.clear();
    TriggerQueue.clear();
    CollisionQueue.clear();
    _bodiesUnsorted = false;
    _nextOrder = 0;
    Steps = 0;
}

// Without a world the values simply wait in the members. Out-of-range settings are clamped on the
// way to Bullet only: 0 iterations become 1 and a threshold of -1 becomes 0, while the members
// keep what was set.
void WorldImpl::ApplySettings() {
    if (!_world) return;
    _world->setGravity(ToBt(Gravity));
    btContactSolverInfo& info = _world->getSolverInfo();
    info.m_numIterations = std::max(1, SolverIterations);
    info.m_restitutionVelocityThreshold = std::max(0.0f, BounceThreshold);
}

bool WorldImpl::IsIgnored(ObjectId a, ObjectId b) const {
    uint64_t x = IdBits(a), y = IdBits(b);
    // The smaller id goes first, so (7, 3) and (3, 7) both look up {3, 7}. SetIgnore must order
    // its keys the same way.
    if (x > y) std::swap(x, y);
    return _ignored.count({x, y}) != 0;
}

void WorldImpl::SetIgnore(const Collider& a, const Collider& b, bool ignore) {
    uint64_t x = IdBits(a.Id()), y = IdBits(b.Id());
    if (x > y) std::swap(x, y);
    // True only if the set really changed, so repeating a call does not disturb the colliders'
    // existing pairs.
    const bool changed = ignore ? _ignored.insert({x, y}).second : _ignored.erase({x, y}) != 0;
    if (!changed) return;
    // Existing pairs were admitted under the old rule: find them again.
    for (const Collider* c : {&a, &b})
        if (ColliderRecord* r = RecordOf(*c)) Readd(*r);
}

// The id may be on either side of a pair, so the whole set is scanned. Existing broadphase pairs
// are not judged again here.
void WorldImpl::ForgetCollider(ObjectId id) {
    const uint64_t bits = IdBits(id);
    std::erase_if(_ignored, [&](const auto& p) { return p.first == bits || p.second == bits; });
}

// The game's filter runs last, after the layer and ignore tests. Bullet decides which collider
// comes as a, so a filter should answer the same both ways round.
bool WorldImpl::ColliderPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
    if (!LayerMatrix.Collides(a.Layer, b.Layer)) return false;
    if (!_ignored.empty() && IsIgnored(a.OwnerId, b.OwnerId)) return false;
    if (Filter && !Filter(*a.Owner, *b.Owner)) return false;
    return true;
}

void WorldImpl::RefilterAll() {
    if (!_world) return;
    for (BodyRecord* b : _bodies)
        if (b->InBullet) {
            _world->removeRigidBody(b->Body.get());
            // Group 1 and mask -1 let everything through, but with an overlap callback installed
            // Bullet asks that instead, so the real decision is OverlapFilter's.
            _world->addRigidBody(b->Body.get(), 1, -1);
        }
    for (ColliderRecord* c : _colliders)
        if (c->Object && c->InBullet) {
            _world->removeCollisionObject(c->Object.get());
            _world->addCollisionObject(c->Object.get(), 1, -1);
        }
}

void WorldImpl::Readd(ColliderRecord& c) {
    if (!_world) return;
    if (c.Object && c.InBullet) {
        _world->removeCollisionObject(c.Object.get());
        _world->addCollisionObject(c.Object.get(), 1, -1);
    }
    // An attached solid has its pairs through the body's object, so the whole body is re-added and
    // the pairs of its other solids are found again too. An attached trigger has its own object,
    // handled above.
    if (c.Body && c.Body->InBullet && !c.Trigger) {
        _world->removeRigidBody(c.Body->Body.get());
        _world->addRigidBody(c.Body->Body.get(), 1, -1);
    }
}

ColliderRecord* WorldImpl::ColliderOf(const btCollisionObject* o, int child) const {
    switch (static_cast<ObjKind>(o->getUserIndex())) {
        case ObjKind::Static:
        case ObjKind::Trigger:
            return static_cast<ColliderRecord*>(o->getUserPointer());
        case ObjKind::Body: {
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            // Relies on Solids having the same order as the compound's children. With 3 solids,
            // child 2 gives the last one, while -1 or 3 gives null. Without a compound the child
            // index is ignored.
            if (b->Compound)
                return child >= 0 && size_t(child) < b->Solids.size() ? b->Solids[child] : nullptr;
            return b->Solids.empty() ? nullptr : b->Solids[0];
        }
        case ObjKind::None:
            break;
    }
    return nullptr;
}

ColliderRecord* WorldImpl::ColliderOfWrapper(const btCollisionObjectWrapper* w) const {
    // A compound child's wrapper carries the child shape; triangle parts carry a temporary shape.
    if (auto* c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer())) return c;
    return ColliderOf(w->getCollisionObject(), w->m_index);
}

// An own object's transform is used as it is. An attached solid is placed through its body: with
// the body at x = 5, unrotated, and InBody at x = 1, the shape is at x = 6. With neither, a
// default Pose is returned.
Pose WorldImpl::ShapePose(const ColliderRecord& c) const {
    if (c.Object) return Pose::From(c.Object->getWorldTransform());
    if (c.Body) return Pose::From(c.Body->Body->getWorldTransform()) * c.InBody;
    return {};
}

}  // namespace engine::detail
