// Rays, casts and overlaps: Bullet's broadphase finds the candidates; rays are then exact per
// collider (so a ray from inside a collider misses it), and so are sphere overlaps (also a sphere
// cast's start) against primitives and hulls; other casts and overlaps use Bullet's narrow phase.
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine::detail {
namespace {

// Longest distance a query travels; "infinite" queries stop here.
constexpr float kQueryReach = 1.0e5f;

// Only gathers objects while the broadphase is being walked; the exact tests run afterwards in
// RayAll. Returning true asks for the walk to go on.
struct RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Keeps the nearest front-facing triangle along a ray given in the mesh's own space. The back-face
// flag makes Bullet pass over triangles that face away from the ray's start.
struct MeshRay : btTriangleRaycastCallback {
    MeshRay(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    bool Hit = false;
    btVector3 Normal{0, 0, 0};
    float Fraction = 1.0f;
    int Triangle = -1;
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int triangleIndex) override {
        // The !Hit test lets a first hit in even at fraction 1, which is not below the starting
        // Fraction.
        if (fraction < Fraction || !Hit) {
            Hit = true;
            Fraction = fraction;
            Normal = n;
            Triangle = triangleIndex;
        }
        return fraction;  // only nearer triangles from here on
    }
};

// Scratch reused between queries, so that a warm query allocates nothing.
std::vector<const btCollisionObject*> g_candidates;
// Kept apart from g_candidates because a sphere sweep has both in use at once: OverlapSphereAll
// walks g_candidates while it fills this list. Both are shared by all queries, so one query must
// be done with them before another begins.
std::vector<ColliderRecord*> g_overlapScratch;

// The user index tells what the user pointer points to: a ColliderRecord for a static or trigger
// object, a BodyRecord for a body. The two must be set together, or the cast here reads the wrong
// type. A body yields its solids only, as its triggers are objects of their own.
template <class Fn>
void EachCollider(const btCollisionObject* o, Fn&& fn) {
    switch (static_cast<ObjKind>(o->getUserIndex())) {
        case ObjKind::Static:
        case ObjKind::Trigger:
            fn(*static_cast<ColliderRecord*>(o->getUserPointer()));
            break;
        case ObjKind::Body:
            for (ColliderRecord* c : static_cast<const BodyRecord*>(o->getUserPointer())->Solids) fn(*c);
            break;
        case ObjKind::None:
            break;
    }
}

}  // namespace

bool WorldImpl::QueryAccepts(const ColliderRecord& c, uint32_t mask, bool triggers) const {
    if (c.Trigger && !triggers) return false;
    // The live layer: game code may move an object to another layer and query in the same frame.
    const int layer = c.Owner->GetGameObject()->Layer();
    // Bit n of the mask stands for layer n: mask 8 accepts layer 3, since (8 >> 3) & 1 is 1, and
    // rejects layer 2. The layer must lie in 0 to 31 for the shift to be defined.
    return ((mask >> layer) & 1u) != 0;
}

// Gives at most one hit per collider, in the order the broadphase found them, not by distance.
// Each hit point is origin + dir * Distance, so Distance is a true length only when dir has unit
// length.
void WorldImpl::RayAll(glm::vec3 origin, glm::vec3 dir, float maxDistance, uint32_t mask, bool triggers,
                       std::vector<QueryHit>& out) {
    out.clear();
    if (!_world) return;
    // Queued rebuilds come first, because a collider attached to a body has only been marked
    // ShapeDirty and may not have a shape for its present settings yet.
    FlushDirty();
    // Also turns an infinite maxDistance into a finite one; infinity times a zero component of dir
    // would put NaN into the end point.
    const float reach = std::min(maxDistance, kQueryReach);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCandidates cb;
    g_candidates.clear();
    cb.Out = &g_candidates;
    for (int i = 0; i < 3; ++i) {
        // The box test multiplies by the inverse direction, so a zero component gets a huge value
        // in place of a division by zero. For dir (0, -1, 0) the inverses are BT_LARGE_FLOAT, -1,
        // BT_LARGE_FLOAT and the signs 0, 1, 0; the sign picks which side of a box the ray meets
        // first.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = reach;
    _broadphase->rayTest(from, to, cb);
    for (const btCollisionObject* o : g_candidates) {
        EachCollider(o, [&](ColliderRecord& c) {
            if (!QueryAccepts(c, mask, triggers)) return;
            const Pose pose = ShapePose(c);
            // The ray is moved into the shape's space. A pose has no scale (that is already built
            // into Geom), so distances along the local ray equal world distances.
            const glm::vec3 lo = pose.InverseApply(origin);
            const glm::vec3 ld = glm::inverse(pose.Q) * dir;
            QueryHit hit;
            hit.C = &c;
            if (c.Geom.Kind == ColliderShape::Kind::TriangleMesh) {
                auto* mesh = static_cast<btBvhTriangleMeshShape*>(c.Shape.get());
                MeshRay ray(ToBt(lo), ToBt(lo + ld * reach));
                mesh->performRaycast(&ray, ray.m_from, ray.m_to);
                if (!ray.Hit) return;
                // The fraction is relative to the whole ray: 0.25 with a reach of 40 is a distance
                // of 10.
                hit.Distance = ray.Fraction * reach;
                hit.Normal = glm::normalize(pose.Q * ToGlm(ray.Normal));
                hit.Triangle = ray.Triangle;
            } else {
                float t = 0.0f;
                glm::vec3 n(0.0f);
                if (!RayLocal(c.Geom, lo, ld, reach, t, n)) return;
                hit.Distance = t;
                hit.Normal = pose.Q * n;
            }
            hit.Point = origin + dir * hit.Distance;
            out.push_back(hit);
        });
    }
}

// Collects, once each, the accepted colliders a query object touches (distance within 1e-5).
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(WorldImpl& world, const btCollisionObject& query, uint32_t mask, bool triggers,
                     std::vector<ColliderRecord*>& out)
        : W(world), Query(&query), Out(out), Mask(mask), Triggers(triggers) {}
    WorldImpl& W;
    const btCollisionObject* Query;
    std::vector<ColliderRecord*>& Out;
    uint32_t Mask;
    bool Triggers;
    // Set for the second pass of OverlapSphereAll, where colliders of other kinds on the same
    // object have already been decided by their closest points and must not be added by Bullet's
    // answer.
    bool MeshesOnly = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap and a negative one a penetration, so a point at 0.02 is
        // dropped and one at -0.1 counts.
        if (cp.getDistance() > 1e-5f) return 0;
        // The query can come as either side of the pair, so the other side is found by comparison.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == Query ? w1 : w0;
        ColliderRecord* c = W.ColliderOfWrapper(other);
        if (!c || !W.QueryAccepts(*c, Mask, Triggers)) return 0;
        if (MeshesOnly && c->Geom.Kind != ColliderShape::Kind::TriangleMesh) return 0;
        if (std::find(Out.begin(), Out.end(), c) == Out.end()) Out.push_back(c);
        return 0;
    }
};

void WorldImpl::OverlapAll(const btConvexShape& shape, const Pose& pose, uint32_t mask, bool triggers,
                           std::vector<ColliderRecord*>& out) {
    out.clear();
    if (!_world) return;
    FlushDirty();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        OverlapSphereAll(static_cast<const btSphereShape&>(shape), pose, mask, triggers, out);
        return;
    }
    // A temporary object that never joins the world; the contact test needs only its shape and
    // transform. The const_cast is there because setCollisionShape takes a non-const pointer.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(pose.ToBt());

    OverlapCollector cb(*this, query, mask, triggers, out);
    _world->contactTest(&query, cb);
    // Sorting by slot index makes the result independent of the order in which Bullet met the
    // pairs. Slots are reused, so this is not the order of creation.
    std::sort(out.begin(), out.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->Index < b->Index; });
}

// Relies on OverlapAll having cleared out, checked the world and flushed the queued rebuilds.
void WorldImpl::OverlapSphereAll(const btSphereShape& shape, const Pose& pose, uint32_t mask, bool triggers,
                                 std::vector<ColliderRecord*>& out) {
    const glm::vec3 centre = pose.P;
    const float radius = shape.getRadius();
    struct Candidates : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* Out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    g_candidates.clear();
    candidates.Out = &g_candidates;
    const btVector3 reach(radius, radius, radius);
    _world->getBroadphase()->aabbTest(ToBt(centre) - reach, ToBt(centre) + reach, candidates);

    // The primitives' own closest points decide at once; Bullet's contact test would find the
    // penetration depth of every overlapping convex pair, which an overlap has no use for.
    // Triangle meshes keep Bullet's test, which walks their triangle tree.
    std::vector<const btCollisionObject*> withMeshes;
    for (const btCollisionObject* o : g_candidates) {
        bool hasMesh = false;
        EachCollider(o, [&](ColliderRecord& c) {
            if (!QueryAccepts(c, mask, triggers)) return;
            if (c.Geom.Kind == ColliderShape::Kind::TriangleMesh) {
                hasMesh = true;
                return;
            }
            const Pose at = ShapePose(c);
            const glm::vec3 local = at.InverseApply(centre);
            // With radius 2, a closest point 1.9 away counts and one 2.1 away does not; the small
            // margin keeps an exact touch from being lost to rounding.
            if (glm::length(ClosestLocal(c.Geom, local) - local) > radius + 1e-5f) return;
            if (std::find(out.begin(), out.end(), &c) == out.end()) out.push_back(&c);
        });
        // The object is queued once, however many meshes it holds, since the pair test below
        // covers the whole object.
        if (hasMesh) withMeshes.push_back(o);
    }
    if (!withMeshes.empty()) {
        btCollisionObject query;
        query.setCollisionShape(const_cast<btSphereShape*>(&shape));
        query.setWorldTransform(pose.ToBt());
        OverlapCollector cb(*this, query, mask, triggers, out);
        cb.MeshesOnly = true;
        for (const btCollisionObject* o : withMeshes)
            _world->contactPairTest(&query, const_cast<btCollisionObject*>(o), cb);
    }
    std::sort(out.begin(), out.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->Index < b->Index; });
}

// Start overlaps fill the front of out, then the sweep appends at most one hit for each other
// collider, keeping its nearest. The swept hits are not sorted by distance.
void WorldImpl::SweepAll(const btConvexShape& shape, const Pose& start, glm::vec3 dir, float maxDistance,
                         uint32_t mask, bool triggers, std::vector<QueryHit>& out) {
    out.clear();
    if (!_world) return;
    // What the shape overlaps where it starts is hit at distance 0.
    OverlapAll(shape, start, mask, triggers, g_overlapScratch);
    for (ColliderRecord* c : g_overlapScratch) {
        const Pose pose = ShapePose(*c);
        QueryHit hit;
        hit.C = c;
        hit.Distance = 0.0f;
        hit.AtStart = true;
        // A shape that starts inside has no entry face to take a normal from, so the normal points
        // back against the cast.
        hit.Normal = -dir;
        hit.Point = pose.Apply(ClosestLocal(c->Geom, pose.InverseApply(start.P)));
        out.push_back(hit);
    }
    const float reach = std::min(maxDistance, kQueryReach);
    // Written as a negation so that a NaN reach returns here too, as zero and negative ones do;
    // the start overlaps are kept.
    if (!(reach > 0.0f)) return;

    struct Collect : btCollisionWorld::ConvexResultCallback {
        WorldImpl* W = nullptr;
        std::vector<QueryHit>* Out = nullptr;
        size_t Overlaps = 0;  // the first entries of Out: skipped by the sweep
        uint32_t Mask = 0;
        bool Triggers = false;
        float Reach = 0.0f;
        // An object whose every collider the cast overlaps at its start (or ignores) has nothing
        // left to report; sweeping it anyway would have Bullet work out each of those
        // penetrations.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ConvexResultCallback::needsCollision(proxy)) return false;
            bool open = false;
            EachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                         [&](ColliderRecord& c) {
                             // The loop inside EachCollider cannot be left early, so once one
                             // collider is open the rest return at once.
                             if (open || !W->QueryAccepts(c, Mask, Triggers)) return;
                             bool overlapped = false;
                             for (size_t i = 0; i < Overlaps && !overlapped; ++i)
                                 overlapped = (*Out)[i].C == &c;
                             open = !overlapped;
                         });
            return open;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a compound, Bullet passes the child's index in m_triangleIndex; without shape
            // info, -1 goes to ColliderOf.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* c = W->ColliderOf(r.m_hitCollisionObject, child);
            if (!c || !W->QueryAccepts(*c, Mask, Triggers)) return 1;
            // Needed although needsCollision has filtered already: a body with one overlapped and
            // one open collider is still swept whole, and the overlapped one must not be reported
            // twice.
            for (size_t i = 0; i < Overlaps; ++i)
                if ((*Out)[i].C == c) return 1;
            btVector3 n = r.m_hitNormalLocal;
            if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
            const float distance = r.m_hitFraction * Reach;
            for (size_t i = Overlaps; i < Out->size(); ++i) {
                QueryHit& h = (*Out)[i];
                if (h.C != c) continue;
                // With a Reach of 20, a hit at fraction 0.5 is stored as 10, and a later one at
                // 0.3 on the same collider replaces it with 6.
                if (distance < h.Distance) {
                    h.Distance = distance;
                    h.Point = ToGlm(r.m_hitPointLocal);
                    h.Normal = ToGlm(n.safeNormalize());
                }
                return 1;
            }
            QueryHit h;
            h.C = c;
            h.Distance = distance;
            h.Point = ToGlm(r.m_hitPointLocal);
            h.Normal = ToGlm(n.safeNormalize());
            Out->push_back(h);
            return 1;  // every hit is kept, so the search is never narrowed
        }
    } cb;
    cb.W = this;
    cb.Out = &out;
    // Must be read after the start overlaps are in out and before the sweep adds to it, as it
    // marks where the swept hits begin.
    cb.Overlaps = out.size();
    cb.Mask = mask;
    cb.Triggers = triggers;
    cb.Reach = reach;
    // Both ends share one rotation, so the shape slides without turning.
    const Pose end{start.P + dir * reach, start.Q};
    _world->convexSweepTest(&shape, start.ToBt(), end.ToBt(), cb, 0.0f);
}

}  // namespace engine::detail
