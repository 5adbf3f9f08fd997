/*
 * Answers ray, sweep and overlap queries by running them on WorldImpl, and forwards world settings
 * to PhysicsWorld. A cast checks and normalises its input in Prepare, fills g_hits through
 * CastRay, Sphere or Box, and lets Closest, AllHits or FillHits turn that buffer into results.
 * Overlap queries go through g_overlaps in the same way, ending in OverlapList, OverlapFill or a
 * plain test for emptiness. Both buffers are shared by all calls, so queries must run one at a
 * time and each must read its buffer before the next one starts.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using detail::WorldImpl;
using QueryHit = WorldImpl::QueryHit;

// Kept between queries so that their memory can be reused. The entries point at collider records
// owned elsewhere, so they mean something only right after the query that filled them.
std::vector<QueryHit> g_hits;
std::vector<detail::ColliderRecord*> g_overlaps;

WorldImpl& W() {
    return WorldImpl::Get();
}

/// Unit direction, or false (with a warning for non-finite input) when the query cannot run.
bool Prepare(glm::vec3 origin, glm::vec3& direction, float maxDistance, const char* query) {
    // maxDistance is tested for NaN alone because infinity is a valid, unlimited distance.
    if (!detail::Finite(origin) || !detail::Finite(direction) || std::isnan(maxDistance)) {
        Log::Warning("Physics.{}: origin, direction or distance is not finite; nothing is hit", query);
        return false;
    }
    const float len = glm::length(direction);
    // A zero direction or a negative distance ends the query without a warning. The comparisons
    // are negated so that a NaN would fail them too.
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    // Only the direction is scaled, so maxDistance stays in world units: (0, 0, 5) with distance
    // 10 searches 10 units along (0, 0, 1), not 50.
    direction /= len;
    return true;
}

// Checks for finite values only. Zero or negative sizes and unnormalised rotations pass, and the
// code that builds the shapes corrects them.
bool Ready(glm::vec3 p, glm::vec3 size, glm::quat q, const char* query) {
    if (detail::Finite(p) && detail::Finite(size) && detail::Finite(q)) return true;
    Log::Warning("Physics.{}: position, size or orientation is not finite; nothing is found", query);
    return false;
}

// Nearest first, with the record index breaking ties, since std::sort alone may return equal
// distances in any order. FillHits and Closest use the same rule, so change all three together or
// the query forms will disagree about which hit is first.
void SortHits(std::vector<QueryHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance : a.C->Index < b.C->Index;
    });
}

RaycastHit ToHit(const QueryHit& h) {
    RaycastHit hit;
    hit.Point = h.Point;
    hit.Normal = h.Normal;
    hit.Distance = h.Distance;
    hit.TriangleIndex = h.Triangle;
    hit.ColliderRef = ObjRef<Collider>(h.C->Owner);
    // A collider without a body record gives a null body reference.
    hit.BodyRef = ObjRef<Rigidbody>(h.C->Body ? h.C->Body->Owner : nullptr);
    return hit;
}

std::vector<RaycastHit> AllHits() {
    SortHits(g_hits);
    std::vector<RaycastHit> out;
    out.reserve(g_hits.size());
    for (const QueryHit& h : g_hits) out.push_back(ToHit(h));
    return out;
}

int FillHits(std::span<RaycastHit> results) {
    // With 7 hits and room for 3, n is 3: only the nearest 3 are put in order and copied, and 3 is
    // returned. With fewer hits than room, the entries of results past n keep their old content.
    const size_t n = std::min(results.size(), g_hits.size());
    std::partial_sort(g_hits.begin(), g_hits.begin() + static_cast<std::ptrdiff_t>(n), g_hits.end(),
                      [](const QueryHit& a, const QueryHit& b) {
                          return a.Distance != b.Distance ? a.Distance < b.Distance : a.C->Index < b.C->Index;
                      });
    for (size_t i = 0; i < n; ++i) results[i] = ToHit(g_hits[i]);
    return static_cast<int>(n);
}

/// The nearest hit; casts skip what overlaps their start (distance 0 entries).
bool Closest(RaycastHit& hit, bool skipStartOverlaps) {
    // One pass finds the minimum without sorting the buffer. When nothing qualifies, hit is left
    // as the caller passed it.
    const QueryHit* best = nullptr;
    for (const QueryHit& h : g_hits) {
        if (skipStartOverlaps && h.AtStart) continue;
        if (!best || h.Distance < best->Distance ||
            (h.Distance == best->Distance && h.C->Index < best->C->Index))
            best = &h;
    }
    if (!best) return false;
    hit = ToHit(*best);
    return true;
}

bool Triggers(QueryTriggerInteraction q) {
    return W().HitsTriggers(q);
}

void CastRay(glm::vec3 o, glm::vec3 d, float dist, uint32_t mask, QueryTriggerInteraction q) {
    W().RayAll(o, d, dist, mask, Triggers(q), g_hits);
}

void Sphere(glm::vec3 o, float r, glm::vec3 d, float dist, uint32_t mask, QueryTriggerInteraction q) {
    // A zero or negative radius is raised to the minimum size. std::max would hand a NaN first
    // argument straight through, which is why the callers reject non-finite radii beforehand.
    btSphereShape shape(std::max(r, detail::kMinColliderSize));
    W().SweepAll(shape, detail::Pose{o, glm::quat(1, 0, 0, 0)}, d, dist, mask, Triggers(q), g_hits);
}

// Takes the rotation before the direction, the reverse of the order in BoxCast, so take care when
// passing arguments on.
void Box(glm::vec3 c, glm::vec3 half, glm::quat q, glm::vec3 d, float dist, uint32_t mask,
         QueryTriggerInteraction t) {
    // Half extents may be negative or zero: -1 counts as 1, and 0 becomes kMinColliderSize, so a
    // flat box still has some thickness on each axis.
    btBoxShape shape(detail::ToBt(glm::max(glm::abs(half), glm::vec3(detail::kMinColliderSize))));
    W().SweepAll(shape, detail::Pose{c, glm::normalize(q)}, d, dist, mask, Triggers(t), g_hits);
}

std::vector<Collider*> OverlapList() {
    std::vector<Collider*> out;
    out.reserve(g_overlaps.size());
    for (const detail::ColliderRecord* c : g_overlaps) out.push_back(c->Owner);
    return out;
}

// Unlike FillHits this does not sort: it keeps the first n colliders in the order OverlapAll
// delivered them, and the rest are dropped.
int OverlapFill(std::span<Collider*> results) {
    const size_t n = std::min(results.size(), g_overlaps.size());
    for (size_t i = 0; i < n; ++i) results[i] = g_overlaps[i]->Owner;
    return static_cast<int>(n);
}

bool OverlapSphereNow(glm::vec3 p, float r, uint32_t mask, QueryTriggerInteraction q) {
    // Cleared before the input check, so that after a rejected query the callers that ignore the
    // return value read an empty list and not the previous query's colliders.
    g_overlaps.clear();
    // The radius is passed as all three size components just to share the finite check; the
    // identity rotation passes it trivially.
    if (!Ready(p, glm::vec3(r), glm::quat(1, 0, 0, 0), "OverlapSphere")) return false;
    btSphereShape shape(std::max(r, detail::kMinColliderSize));
    W().OverlapAll(shape, detail::Pose{p, glm::quat(1, 0, 0, 0)}, mask, Triggers(q), g_overlaps);
    return !g_overlaps.empty();
}

bool OverlapBoxNow(glm::vec3 c, glm::vec3 half, glm::quat q, uint32_t mask, QueryTriggerInteraction t) {
    g_overlaps.clear();
    if (!Ready(c, half, q, "OverlapBox")) return false;
    btBoxShape shape(detail::ToBt(glm::max(glm::abs(half), glm::vec3(detail::kMinColliderSize))));
    // The rotation need not have unit length; glm turns a zero quaternion into the identity here.
    W().OverlapAll(shape, detail::Pose{c, glm::normalize(q)}, mask, Triggers(t), g_overlaps);
    return !g_overlaps.empty();
}

void AddBounds(const GameObject& o, bool includeTriggers, bool& any, Bounds& bounds) {
    // Returning here also cuts off the whole subtree, so an active child below an inactive object
    // adds nothing.
    if (!o.ActiveSelf()) return;
    for (const Component* comp : o.Components()) {
        const auto* c = dynamic_cast<const Collider*>(comp);
        if (!c || !c->Enabled() || (c->IsTrigger() && !includeTriggers)) continue;
        const Bounds b = c->GetBounds();
        // The first box replaces bounds instead of growing it; otherwise whatever the caller left
        // in there would become part of the result.
        if (any)
            bounds.Encapsulate(b);
        else
            bounds = b;
        any = true;
    }
    for (const Transform* child : o.GetTransform()->Children())
        AddBounds(*child->GetGameObject(), includeTriggers, any, bounds);
}

}  // namespace

glm::vec3 Physics::Gravity() {
    return PhysicsWorld::Instance().Gravity();
}
void Physics::SetGravity(glm::vec3 gravity) {
    PhysicsWorld::Instance().SetGravity(gravity);
}
void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    PhysicsWorld::Instance().IgnoreCollision(a, b, ignore);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world stores whether layers collide, the opposite of ignoring, so the flag is inverted
    // here and again in GetIgnoreLayerCollision.
    PhysicsWorld::Instance().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsWorld::Instance().GetLayerCollision(a, b);
}
void Physics::SyncTransforms() {
    PhysicsWorld::Instance().SyncTransforms();
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                      QTI triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QTI triggers) {
    if (!Prepare(origin, direction, maxDistance, "Raycast")) return false;
    CastRay(origin, direction, maxDistance, layerMask, triggers);
    // Rays pass false, so no entry is skipped for being marked AtStart; the sphere and box casts
    // pass true.
    return Closest(hit, false);
}

bool Physics::Raycast(const engine::Ray& ray, float maxDistance, uint32_t layerMask, QTI triggers) {
    return Raycast(ray.Origin, ray.Direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QTI triggers) {
    return Raycast(ray.Origin, ray.Direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, uint32_t layerMask, QTI triggers) {
    // From (0, 0, 0) to (0, 3, 4) the distance is 5 and Prepare shortens the direction to (0, 0.6,
    // 0.8). Equal points give a zero direction and so return false.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, QTI triggers) {
    if (!Prepare(origin, direction, maxDistance, "RaycastAll")) return {};
    CastRay(origin, direction, maxDistance, layerMask, triggers);
    return AllHits();
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Ray& ray, float maxDistance, uint32_t layerMask,
                                            QTI triggers) {
    return RaycastAll(ray.Origin, ray.Direction, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                             float maxDistance, uint32_t layerMask, QTI triggers) {
    // On rejected input results is not touched, so only the returned count tells which entries are
    // valid.
    if (!Prepare(origin, direction, maxDistance, "RaycastNonAlloc")) return 0;
    CastRay(origin, direction, maxDistance, layerMask, triggers);
    return FillHits(results);
}

int Physics::RaycastNonAlloc(const engine::Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             uint32_t layerMask, QTI triggers) {
    return RaycastNonAlloc(ray.Origin, ray.Direction, results, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QTI triggers) {
    // Prepare comes first and logs its own warning; a radius that is not finite returns false
    // without one.
    if (!Prepare(origin, direction, maxDistance, "SphereCast") || !std::isfinite(radius)) return false;
    Sphere(origin, radius, direction, maxDistance, layerMask, triggers);
    // Skipping start overlaps means a sphere already touching one collider can still report the
    // next one along its path.
    return Closest(hit, true);
}

std::vector<RaycastHit> Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, uint32_t layerMask, QTI triggers) {
    if (!Prepare(origin, direction, maxDistance, "SphereCastAll") || !std::isfinite(radius)) return {};
    Sphere(origin, radius, direction, maxDistance, layerMask, triggers);
    // Start overlaps are kept here, so the first entry can be a collider that SphereCast would
    // pass over.
    return AllHits();
}

int Physics::SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                std::span<RaycastHit> results, float maxDistance, uint32_t layerMask,
                                QTI triggers) {
    if (!Prepare(origin, direction, maxDistance, "SphereCastNonAlloc") || !std::isfinite(radius)) return 0;
    Sphere(origin, radius, direction, maxDistance, layerMask, triggers);
    return FillHits(results);
}

bool Physics::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RaycastHit& hit,
                      glm::quat orientation, float maxDistance, uint32_t layerMask, QTI triggers) {
    // Both checks look at center, but the short circuit stops after the first failure, so one bad
    // call logs at most one warning.
    if (!Prepare(center, direction, maxDistance, "BoxCast") ||
        !Ready(center, halfExtents, orientation, "BoxCast"))
        return false;
    Box(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers);
    return Closest(hit, true);
}

std::vector<RaycastHit> Physics::BoxCastAll(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                                            glm::quat orientation, float maxDistance, uint32_t layerMask,
                                            QTI triggers) {
    if (!Prepare(center, direction, maxDistance, "BoxCastAll") ||
        !Ready(center, halfExtents, orientation, "BoxCastAll"))
        return {};
    Box(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers);
    return AllHits();
}

int Physics::BoxCastNonAlloc(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                             std::span<RaycastHit> results, glm::quat orientation, float maxDistance,
                             uint32_t layerMask, QTI triggers) {
    if (!Prepare(center, direction, maxDistance, "BoxCastNonAlloc") ||
        !Ready(center, halfExtents, orientation, "BoxCastNonAlloc"))
        return 0;
    Box(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers);
    return FillHits(results);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 position, float radius, uint32_t layerMask,
                                              QTI triggers) {
    // The returned bool can be ignored because a rejected query leaves g_overlaps empty, which
    // gives an empty list.
    OverlapSphereNow(position, radius, layerMask, triggers);
    return OverlapList();
}

int Physics::OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QTI triggers) {
    OverlapSphereNow(position, radius, layerMask, triggers);
    return OverlapFill(results);
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                           uint32_t layerMask, QTI triggers) {
    OverlapBoxNow(center, halfExtents, orientation, layerMask, triggers);
    return OverlapList();
}

int Physics::OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                glm::quat orientation, uint32_t layerMask, QTI triggers) {
    OverlapBoxNow(center, halfExtents, orientation, layerMask, triggers);
    return OverlapFill(results);
}

bool Physics::CheckSphere(glm::vec3 position, float radius, uint32_t layerMask, QTI triggers) {
    // Gathers every overlap and then asks only whether there was one, so it costs as much as
    // OverlapSphere apart from the copied list.
    return OverlapSphereNow(position, radius, layerMask, triggers);
}

bool Physics::CheckBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, uint32_t layerMask,
                       QTI triggers) {
    return OverlapBoxNow(center, halfExtents, orientation, layerMask, triggers);
}

bool Physics::CollidersBounds(const GameObject& root, Bounds& bounds, bool includeTriggers) {
    // Passed by reference through the whole recursion, so only the first collider found anywhere
    // in the tree starts the box. If it stays false, bounds was never written.
    bool any = false;
    AddBounds(root, includeTriggers, any, bounds);
    return any;
}

}  // namespace engine
