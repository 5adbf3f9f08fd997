#pragma once
/// A collider made from a triangle mesh: convex (the hull of its vertices, usable on moving
/// bodies) or a static triangle surface (level geometry; no inside, one-sided for queries). A
/// non-convex mesh on a Rigidbody is used as its hull, with one warning naming the object.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Vertices and triangle indices (three per triangle), shared between colliders.
struct CollisionMesh {
    std::vector<glm::vec3> Vertices;
    std::vector<uint32_t> Indices;
};

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return _mesh; }
    /// An empty mesh counts as a zero-size collider; until a mesh is given it is a point.
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    ColliderShape Shape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("convex", _convex);
    }

private:
    std::shared_ptr<const CollisionMesh> _mesh;
    bool _convex = false;
};

}  // namespace engine
