/*
 * Turns a collider description and a scale into local geometry, then answers rays, containment,
 * closest points, bounds and volume on it. BuildGeom comes first, and the Kind it stores picks the
 * branch in the other functions; it can differ from the collider's own type. Hull data is made
 * once, with planes facing outward, and the ray, containment and closest point code relies on that
 * direction. CreateBulletShape converts the same geometry for the simulation and puts triangle
 * data in a storage object that has to outlive the shape. Rays against triangle meshes are not
 * answered here.
 */
#include "engine/physics/detail/ShapeGeometry.h"

#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;
// Upper limit for the collision margin. Boxes and hulls use a fifth of their smallest half extent
// when that is less: 0.1 gives 0.02, while 0.5 would give 0.1 and is cut to 0.04.
constexpr float kBulletMargin = 0.04f;

float FixSize(float v, bool& clamped) {
    // NaN fails the comparison and infinity fails isfinite, so both end up at the minimum size.
    // The flag is only raised here, never cleared, which lets several calls share one.
    if (v >= kMinColliderSize && std::isfinite(v)) return v;
    clamped = true;
    return kMinColliderSize;
}

// The axis is used as an index, so it must be 0, 1 or 2; BuildGeom forces that range.
glm::vec3 AxisVec(int axis) {
    glm::vec3 a(0.0f);
    a[axis] = 1.0f;
    return a;
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A zero-length segment would divide by zero, so it yields its start point. Capsules with
    // HalfHeight 0 depend on this and behave as spheres.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Ericson, Real-Time Collision Detection 5.1.5.
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The tests run corner a, corner b, edge ab, corner c, edge ac, edge bc and then the interior.
    // The later formulas assume that the earlier regions have been ruled out, so the order
    // matters.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The fraction is the projection of p along ab. With ab = (2,0,0) and p 0.5 past a, d1 is 1
    // and d3 is -3, so the fraction is 1/4 and the point lies at 0.5.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // In the interior, va, vb and vc are proportional to the weights of a, b and c; dividing by
    // their sum makes the weights add up to 1.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Needs at least one point, because points[0] is read; BuildGeom passes three or more. Returns
// null when Bullet finds no hull. The result can still have no planes if the faces were all too
// small, so callers check for that too.
std::shared_ptr<const HullData> ComputeHull(const std::vector<glm::vec3>& points) {
    btConvexHullComputer hc;
    // Both shrink arguments are zero, so this hull keeps the true size. Shrinking for the margin
    // is done later, in CreateBulletShape.
    hc.compute(&points[0].x, int(sizeof(glm::vec3)), static_cast<int>(points.size()), 0.0f, 0.0f);
    if (hc.vertices.size() < 3 || hc.faces.size() < 1) return nullptr;
    auto hull = std::make_shared<HullData>();
    glm::vec3 centroid(0.0f);
    for (int i = 0; i < hc.vertices.size(); ++i) {
        hull->Vertices.push_back(ToGlm(hc.vertices[i]));
        centroid += hull->Vertices.back();
    }
    // The mean of the vertices lies within the hull, which gives a reference point for telling
    // outward from inward below.
    centroid /= float(hull->Vertices.size());
    for (int f = 0; f < hc.faces.size(); ++f) {
        std::vector<int> loop;
        const btConvexHullComputer::Edge* first = &hc.edges[hc.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        // Follows the edges round the face until the first one comes back. The size limit ends the
        // walk if that never happens, since a face cannot have more corners than the hull has
        // vertices.
        do {
            loop.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first && loop.size() <= hull->Vertices.size());
        // Newell's normal is robust for any planar loop.
        glm::vec3 n(0.0f), mid(0.0f);
        for (size_t i = 0; i < loop.size(); ++i) {
            const glm::vec3 a = hull->Vertices[loop[i]], b = hull->Vertices[loop[(i + 1) % loop.size()]];
            n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            mid += a;
        }
        mid /= float(loop.size());
        const float len = glm::length(n);
        // A face with almost no area has no usable normal. It is skipped before either list grows,
        // so Planes[i] and Faces[i] describe the same face.
        if (len < 1e-12f) continue;
        n /= len;
        // Turns the normal away from the centroid and reverses the loop with it, so that the
        // winding still agrees with the normal.
        if (glm::dot(n, mid - centroid) < 0.0f) {
            n = -n;
            std::reverse(loop.begin(), loop.end());
        }
        // The offset is the plane's distance along n. The top of a unit cube centred at the origin
        // has n = (0,1,0) and mid = (0,0.5,0), hence an offset of 0.5.
        hull->Planes.emplace_back(n, glm::dot(n, mid));
        hull->Faces.push_back(std::move(loop));
    }
    return hull;
}

// Solves for the nearer crossing only, with d of unit length so that the quadratic's leading
// factor drops out. For o = (0,0,-3), d = (0,0,1) and r = 1 at the origin, b is -3, cc is 8 and
// disc is 1, so t is 2. A negative t is still reported as true; callers test for it.
bool RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float& t) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

// Clips the ray against the three pairs of faces and keeps the latest entry and the earliest exit.
// From o = (-3,0,0) along +x with half extents of 1, the x pair gives 2 and 4, so t is 2 and the
// normal is (-1,0,0).
bool RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, float& t, glm::vec3& n) {
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing would blow up. It
        // can only hit if it already runs between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The strict comparison means that a ray entering exactly on an edge takes its normal from
        // the lower axis.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // A negative entry means that the origin is inside the box or that the box lies behind it. No
    // entry axis means that the direction was practically zero.
    if (enterAxis < 0 || tEnter < 0.0f) return false;
    t = tEnter;
    n = glm::vec3(0.0f);
    n[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Takes the nearest of up to three candidates: the cylinder side and the two cap spheres. The
// origin must be outside the capsule, which RayLocal checks first.
bool RayCapsule(glm::vec3 o, glm::vec3 d, const ShapeGeom& g, float& t, glm::vec3& n) {
    const glm::vec3 axis = AxisVec(g.Axis);
    const glm::vec3 a = -axis * g.HalfHeight, b = axis * g.HalfHeight;
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 bestN(0.0f);
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    const glm::vec3 dPerp = d - axis * glm::dot(d, axis);
    const glm::vec3 oPerp = o - axis * glm::dot(o, axis);
    const float qa = glm::dot(dPerp, dPerp);
    // A ray along the axis has no sideways part to solve for, so only the caps can be hit.
    if (qa > 1e-12f) {
        const float qb = glm::dot(oPerp, dPerp);
        const float qc = glm::dot(oPerp, oPerp) - g.Radius * g.Radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            // qb is half the usual linear coefficient, which is why the factors 2 and 4 of the
            // quadratic formula do not appear.
            const float ts = (-qb - std::sqrt(disc)) / qa;
            const float y = glm::dot(o + d * ts, axis);
            if (ts >= 0.0f && y >= -g.HalfHeight && y <= g.HalfHeight) {
                best = ts;
                bestN = glm::normalize(oPerp + dPerp * ts);
            }
        }
    }
    // Whole spheres are tested, not half ones. The inner half lies within the capsule, so a ray
    // from outside reaches the real surface earlier and that smaller distance wins.
    for (glm::vec3 c : {a, b}) {
        float tc;
        if (RaySphere(o, d, c, g.Radius, tc) && tc >= 0.0f && tc < best) {
            best = tc;
            bestN = glm::normalize(o + d * tc - c);
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    n = bestN;
    return true;
}

// Clips the ray against each plane. A plane facing the ray can only move the entry later, and one
// facing away can only move the exit earlier; once entry passes exit, the ray misses.
bool RayHull(glm::vec3 o, glm::vec3 d, const HullData& h, float& t, glm::vec3& n) {
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    glm::vec3 enterN(0.0f);
    for (const glm::vec4& p : h.Planes) {
        const glm::vec3 pn(p);
        const float denom = glm::dot(pn, d);
        const float dist = p.w - glm::dot(pn, o);  // positive on the inner side
        if (std::abs(denom) < 1e-12f) {
            if (dist < 0.0f) return false;
            continue;
        }
        const float tp = dist / denom;
        if (denom < 0.0f) {
            if (tp > tEnter) {
                tEnter = tp;
                enterN = pn;
            }
        } else {
            tExit = std::min(tExit, tp);
        }
        if (tEnter > tExit) return false;
    }
    // Rejects an origin inside the hull and a hull behind the ray. It also covers a hull without
    // entry planes, where tEnter is still minus infinity.
    if (tEnter < 0.0f) return false;
    t = tEnter;
    n = enterN;
    return true;
}

// A point behind all planes is its own answer. Otherwise the nearest point over the triangles of
// the faces is taken, at a cost that grows with the number of faces.
glm::vec3 ClosestOnHull(const HullData& h, glm::vec3 p) {
    bool inside = true;
    for (const glm::vec4& pl : h.Planes)
        if (glm::dot(glm::vec3(pl), p) > pl.w) {
            inside = false;
            break;
        }
    if (inside) return p;
    glm::vec3 best = h.Vertices.empty() ? p : h.Vertices[0];
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t f = 0; f < h.Faces.size(); ++f) {
        const std::vector<int>& loop = h.Faces[f];
        // Fan triangles cover the convex face exactly.
        for (size_t i = 1; i + 1 < loop.size(); ++i) {
            const glm::vec3 q =
                ClosestOnTriangle(p, h.Vertices[loop[0]], h.Vertices[loop[i]], h.Vertices[loop[i + 1]]);
            const float dq = glm::dot(q - p, q - p);
            if (dq < bestD) {
                bestD = dq;
                best = q;
            }
        }
    }
    return best;
}

}  // namespace

// Works on absolute scale, so a mirrored object gets the same sizes as an unmirrored one. The flag
// starts false and is raised by whichever step has to replace a value.
ShapeGeom BuildGeom(const ColliderShape& s, glm::vec3 scale, bool hullFromMesh, bool& clamped) {
    clamped = false;
    glm::vec3 sc = glm::abs(scale);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(sc[i])) {
            // Zero instead of NaN or infinity lets FixSize turn the affected sizes into the
            // minimum.
            sc[i] = 0.0f;
            clamped = true;
        }
    ShapeGeom g;
    g.Kind = s.Type;
    switch (s.Type) {
        case ColliderShape::Kind::Box:
            // The minimum applies to the full size, before halving. A size of 2 at scale -3 gives
            // 6 and a half extent of 3.
            for (int i = 0; i < 3; ++i) g.HalfExtents[i] = FixSize(s.Size[i] * sc[i], clamped) * 0.5f;
            return g;
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis scale decides and the result
            // covers the stretched shape.
            g.Radius = FixSize(s.Radius * std::max({sc.x, sc.y, sc.z}), clamped);
            return g;
        case ColliderShape::Kind::Capsule: {
            // An unknown direction falls back to Y. For Y the two cross axes work out as u = 2 and
            // v = 0, and the larger of their scales sets the radius.
            g.Axis = s.Direction >= 0 && s.Direction <= 2 ? s.Direction : 1;
            const int u = (g.Axis + 1) % 3, v = (g.Axis + 2) % 3;
            g.Radius = FixSize(s.Radius * std::max(sc[u], sc[v]), clamped);
            float height = s.Height * sc[g.Axis];
            // Written as a negated comparison so that NaN is caught as well. A height of exactly
            // zero is accepted without raising the flag.
            if (!(height >= 0.0f) || !std::isfinite(height)) {
                clamped = true;
                height = 0.0f;
            }
            // Height is measured over the caps. Height 2 with radius 0.5 leaves 0.5 between the
            // origin and each cap centre; a height below twice the radius leaves 0, a sphere.
            g.HalfHeight = std::max(0.0f, height * 0.5f - g.Radius);
            return g;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh: {
            const CollisionMesh* mesh = s.Mesh.get();
            const bool convex = s.Type == ColliderShape::Kind::ConvexMesh || hullFromMesh;
            const bool usable = mesh && (convex ? mesh->Vertices.size() >= 3 : mesh->Indices.size() >= 3);
            if (usable && convex) {
                // Points are scaled before the hull is computed because uneven scaling would tilt
                // finished plane normals. Scale therefore stays 1 in hull geometry.
                std::vector<glm::vec3> points;
                points.reserve(mesh->Vertices.size());
                for (glm::vec3 p : mesh->Vertices) points.push_back(p * sc);
                g.Hull = ComputeHull(points);
                if (g.Hull && !g.Hull->Planes.empty()) {
                    g.Kind = ColliderShape::Kind::ConvexMesh;
                    return g;
                }
            } else if (usable) {
                // The mesh is shared and stays unscaled, so whoever reads its vertices has to
                // multiply by Scale.
                g.Mesh = s.Mesh;
                g.Scale = sc;
                return g;
            }
            // Nothing to build a shape from: a minimal box stands in. A mesh not given yet is
            // normal while game code sets a collider up; a given but empty one is bad content.
            if (mesh) clamped = true;
            // Starts afresh, since g may already hold a hull without planes.
            g = ShapeGeom{};
            g.Kind = ColliderShape::Kind::Box;
            g.HalfExtents = glm::vec3(kMinColliderSize * 0.5f);
            return g;
        }
    }
    return g;
}

// t and the normal only count when the result is true; they may have been written before the
// distance check turns a hit down.
bool RayLocal(const ShapeGeom& g, glm::vec3 o, glm::vec3 d, float maxDistance, float& t, glm::vec3& n) {
    bool hit = false;
    switch (g.Kind) {
        case ColliderShape::Kind::Box:
            hit = RayBox(o, d, g.HalfExtents, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            if (glm::dot(o, o) <= g.Radius * g.Radius) return false;
            hit = RaySphere(o, d, glm::vec3(0.0f), g.Radius, t) && t >= 0.0f;
            if (hit) n = glm::normalize(o + d * t);
            break;
        case ColliderShape::Kind::Capsule:
            // Must come before the ray test. With HalfHeight 2 and radius 0.5, a ray from the
            // centre along the axis would meet the near side of a cap sphere at 1.5, which is
            // inside the capsule.
            if (ContainsLocal(g, o, 0.0f)) return false;
            hit = RayCapsule(o, d, g, t, n);
            break;
        case ColliderShape::Kind::ConvexMesh:
            hit = g.Hull && RayHull(o, d, *g.Hull, t, n);
            break;
        case ColliderShape::Kind::TriangleMesh:
            return false;  // through Bullet's tree, see the queries
    }
    return hit && t <= maxDistance;
}

// The tolerance widens the shape: box half extents, radii and plane offsets all grow by it. Points
// exactly on the surface count as contained.
bool ContainsLocal(const ShapeGeom& g, glm::vec3 p, float tol) {
    switch (g.Kind) {
        case ColliderShape::Kind::Box:
            return glm::all(glm::lessThanEqual(glm::abs(p), g.HalfExtents + glm::vec3(tol)));
        case ColliderShape::Kind::Sphere:
            return glm::length(p) <= g.Radius + tol;
        case ColliderShape::Kind::Capsule: {
            const glm::vec3 axis = AxisVec(g.Axis);
            const glm::vec3 q = ClosestOnSegment(-axis * g.HalfHeight, axis * g.HalfHeight, p);
            return glm::length(p - q) <= g.Radius + tol;
        }
        case ColliderShape::Kind::ConvexMesh:
            if (!g.Hull) return false;
            for (const glm::vec4& pl : g.Hull->Planes)
                if (glm::dot(glm::vec3(pl), p) > pl.w + tol) return false;
            return true;
        // Triangles form a surface without an inside, so no point is contained.
        case ColliderShape::Kind::TriangleMesh:
            return false;
    }
    return false;
}

glm::vec3 ClosestLocal(const ShapeGeom& g, glm::vec3 p) {
    switch (g.Kind) {
        case ColliderShape::Kind::Box:
            return glm::clamp(p, -g.HalfExtents, g.HalfExtents);
        case ColliderShape::Kind::Sphere: {
            const float len = glm::length(p);
            // The inside case also covers a point at the centre, so the division never sees a zero
            // length.
            return len <= g.Radius ? p : p * (g.Radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            const glm::vec3 axis = AxisVec(g.Axis);
            const glm::vec3 q = ClosestOnSegment(-axis * g.HalfHeight, axis * g.HalfHeight, p);
            const glm::vec3 off = p - q;
            const float len = glm::length(off);
            return len <= g.Radius ? p : q + off * (g.Radius / len);
        }
        case ColliderShape::Kind::ConvexMesh:
            return g.Hull ? ClosestOnHull(*g.Hull, p) : p;
        // Goes through all triangles, so the cost is linear in the mesh size. Incomplete trailing
        // indices and triangles with an index out of range are skipped; if none is left, p itself
        // comes back.
        case ColliderShape::Kind::TriangleMesh: {
            const CollisionMesh& m = *g.Mesh;
            glm::vec3 best = p;
            float bestD = std::numeric_limits<float>::infinity();
            for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
                const uint32_t ia = m.Indices[i], ib = m.Indices[i + 1], ic = m.Indices[i + 2];
                if (ia >= m.Vertices.size() || ib >= m.Vertices.size() || ic >= m.Vertices.size()) continue;
                const glm::vec3 q = ClosestOnTriangle(p, m.Vertices[ia] * g.Scale, m.Vertices[ib] * g.Scale,
                                                      m.Vertices[ic] * g.Scale);
                const float dq = glm::dot(q - p, q - p);
                if (dq < bestD) {
                    bestD = dq;
                    best = q;
                }
            }
            return best;
        }
    }
    return p;
}

Bounds WorldBounds(const ShapeGeom& g, const Pose& pose) {
    const glm::mat3 r = glm::mat3_cast(pose.Q);
    // Takes a function that feeds it local points and grows a world box round them. With no
    // points, lo stays above hi and the result is an empty box at the pose.
    auto fromPoints = [&](auto&& each) {
        glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        each([&](glm::vec3 local) {
            const glm::vec3 w = pose.Apply(local);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        });
        return lo.x <= hi.x ? Bounds::FromMinMax(lo, hi) : Bounds(pose.P, glm::vec3(0.0f));
    };
    switch (g.Kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 e(0.0f);
            // Each rotated box axis adds the size of its components. A box with half extents of 1
            // turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along x and z.
            for (int c = 0; c < 3; ++c) e += glm::abs(r[c]) * g.HalfExtents[c];
            return Bounds(pose.P, e * 2.0f);
        }
        case ColliderShape::Kind::Sphere:
            return Bounds(pose.P, glm::vec3(g.Radius * 2.0f));
        case ColliderShape::Kind::Capsule: {
            // The segment between the cap centres is measured along the rotated axis, then the
            // radius is added in all directions because the caps are round.
            const glm::vec3 half = glm::abs(r[g.Axis]) * g.HalfHeight + glm::vec3(g.Radius);
            return Bounds(pose.P, half * 2.0f);
        }
        case ColliderShape::Kind::ConvexMesh:
            return fromPoints([&](auto&& add) {
                if (g.Hull)
                    for (glm::vec3 v : g.Hull->Vertices) add(v);
            });
        case ColliderShape::Kind::TriangleMesh:
            return fromPoints([&](auto&& add) {
                for (glm::vec3 v : g.Mesh->Vertices) add(v * g.Scale);
            });
    }
    return Bounds(pose.P, glm::vec3(0.0f));
}

float Volume(const ShapeGeom& g) {
    switch (g.Kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * g.HalfExtents.x * g.HalfExtents.y * g.HalfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * g.Radius * g.Radius * g.Radius;
        case ColliderShape::Kind::Capsule:
            // A cylinder plus one full sphere from the two caps. Radius 1 and HalfHeight 1 give pi
            // times 3.333, about 10.47.
            return kPi * g.Radius * g.Radius * (2.0f * g.HalfHeight + 4.0f / 3.0f * g.Radius);
        case ColliderShape::Kind::ConvexMesh: {
            if (!g.Hull || g.Hull->Vertices.empty()) return 0.0f;
            // Splits the hull into tetrahedra from one vertex to the face triangles. They fill a
            // convex shape exactly, and faces that contain this vertex add nothing.
            const glm::vec3 c = g.Hull->Vertices[0];
            float v = 0.0f;
            for (const std::vector<int>& loop : g.Hull->Faces)
                for (size_t i = 1; i + 1 < loop.size(); ++i)
                    v += std::abs(glm::dot(
                             g.Hull->Vertices[loop[0]] - c,
                             glm::cross(g.Hull->Vertices[loop[i]] - c, g.Hull->Vertices[loop[i + 1]] - c))) /
                         6.0f;
            return v;
        }
        case ColliderShape::Kind::TriangleMesh: {
            // An open surface has no volume, so the unrotated bounding box stands in. A flat mesh
            // gives zero here, which RebuildBody raises to a small minimum.
            const Bounds b = WorldBounds(g, Pose{});
            return b.Size().x * b.Size().y * b.Size().z;
        }
    }
    return 0.0f;
}

// Defined here, where btTriangleIndexVertexArray is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
ShapeStorage::ShapeStorage() = default;
ShapeStorage::~ShapeStorage() = default;

std::unique_ptr<btCollisionShape> CreateBulletShape(const ShapeGeom& g,
                                                    std::unique_ptr<ShapeStorage>& storage) {
    // Frees any earlier triangle data, so a mesh shape built on this storage must no longer be in
    // use.
    storage.reset();
    switch (g.Kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(g.HalfExtents));
            const float smallest = std::min({g.HalfExtents.x, g.HalfExtents.y, g.HalfExtents.z});
            // Keeps the margin small against thin boxes: a smallest half extent of 0.05 gets 0.01.
            box->setMargin(std::min(kBulletMargin, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(g.Radius);
        case ColliderShape::Kind::Capsule:
            // Bullet wants the distance between the cap centres, not the overall height, and has a
            // separate class for each axis.
            if (g.Axis == 0) return std::make_unique<btCapsuleShapeX>(g.Radius, 2.0f * g.HalfHeight);
            if (g.Axis == 2) return std::make_unique<btCapsuleShapeZ>(g.Radius, 2.0f * g.HalfHeight);
            return std::make_unique<btCapsuleShape>(g.Radius, 2.0f * g.HalfHeight);
        case ColliderShape::Kind::ConvexMesh: {
            // Bullet adds its margin around the hull, so the hull it gets is shrunk by as much.
            const Bounds b = WorldBounds(g, Pose{});
            const float margin =
                std::min(kBulletMargin, std::min({b.Extents.x, b.Extents.y, b.Extents.z}) * 0.2f);
            btConvexHullComputer hc;
            const std::vector<glm::vec3>& v = g.Hull->Vertices;
            const float shrunk =
                hc.compute(&v[0].x, int(sizeof(glm::vec3)), static_cast<int>(v.size()), margin, 0.25f);
            auto hull = std::make_unique<btConvexHullShape>();
            if (shrunk >= 0.0f && hc.vertices.size() >= 3) {
                for (int i = 0; i < hc.vertices.size(); ++i) hull->addPoint(hc.vertices[i], false);
                hull->setMargin(shrunk);
            } else {
                // When shrinking fails, the full-size hull is used with a very thin margin, so
                // that it barely grows.
                for (glm::vec3 p : v) hull->addPoint(ToBt(p), false);
                hull->setMargin(0.001f);
            }
            // The points were added without updating the bounds, so they are computed once here.
            hull->recalcLocalAabb();
            return hull;
        }
        case ColliderShape::Kind::TriangleMesh: {
            // Bullet's vertex array refers to these buffers and does not copy them, which is why
            // they live in the storage and not on the stack.
            storage = std::make_unique<ShapeStorage>();
            const CollisionMesh& m = *g.Mesh;
            for (glm::vec3 p : m.Vertices) {
                const glm::vec3 s = p * g.Scale;
                storage->Vertices.insert(storage->Vertices.end(), {s.x, s.y, s.z});
            }
            // Rounds down to whole triangles: 7 indices give 6.
            const size_t count = m.Indices.size() / 3 * 3;
            // A bad index is replaced by 0 instead of dropping its triangle, so triangle numbers
            // still match those of the source mesh.
            for (size_t i = 0; i < count; ++i)
                storage->Indices.push_back(m.Indices[i] < m.Vertices.size() ? static_cast<int>(m.Indices[i])
                                                                            : 0);
            // The data pointers are taken only after both vectors have stopped growing, since a
            // later insertion could move the buffers.
            storage->Array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(count / 3), storage->Indices.data(), 3 * int(sizeof(int)),
                static_cast<int>(m.Vertices.size()), storage->Vertices.data(), 3 * int(sizeof(float)));
            return std::make_unique<btBvhTriangleMeshShape>(storage->Array.get(), true, true);
        }
    }
    return nullptr;
}

}  // namespace engine::detail
