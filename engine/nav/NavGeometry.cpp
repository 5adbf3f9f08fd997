#include "engine/nav/NavGeometry.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The eight corners of a local box and its twelve triangles, each wound so that its normal points
// out of the box; the baker judges slopes by the normal's height alone, so winding only has to be
// consistent.
void AppendBox(const Transform& t, glm::vec3 center, glm::vec3 half, NavGeometry& out) {
    const int base = static_cast<int>(out.Vertices.size());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out.Vertices.push_back(t.TransformPoint(center + sign * half));
    }
    // Corner index bits: 1 = +X, 2 = +Y, 4 = +Z.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 2, 6, 4},  // -X
        {1, 5, 7, 3},  // +X
        {0, 4, 5, 1},  // -Y
        {2, 3, 7, 6},  // +Y
        {0, 1, 3, 2},  // -Z
        {4, 6, 7, 5},  // +Z
    }};
    for (const auto& f : kFaces) {
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) out.Indices.push_back(base + k);
    }
}

void AppendMesh(const Transform& t, glm::vec3 center, const CollisionMesh& mesh, NavGeometry& out) {
    const size_t count = mesh.Indices.size() - mesh.Indices.size() % 3;
    // A bad index in a mesh asset drops that mesh rather than reading past its vertices.
    for (size_t i = 0; i < count; ++i)
        if (mesh.Indices[i] >= mesh.Vertices.size()) return;
    const int base = static_cast<int>(out.Vertices.size());
    for (glm::vec3 v : mesh.Vertices) out.Vertices.push_back(t.TransformPoint(center + v));
    for (size_t i = 0; i < count; ++i) out.Indices.push_back(base + static_cast<int>(mesh.Indices[i]));
}

}  // namespace

bool IsNavigationStatic(const Collider& collider, LayerMask layers) {
    if (!collider.IsInWorld() || collider.IsTrigger()) return false;
    const Rigidbody* body = collider.AttachedRigidbody();
    if (body && !body->IsKinematic()) return false;
    return layers.Contains(collider.GetGameObject()->Layer());
}

void AppendColliderTriangles(const Collider& collider, NavGeometry& out) {
    const Transform& t = *collider.GetTransform();
    const ColliderShape shape = collider.Shape();
    const glm::vec3 center = collider.Center();
    switch (shape.Type) {
        case ColliderShape::Kind::Box:
            AppendBox(t, center, shape.Size * 0.5f, out);
            break;
        case ColliderShape::Kind::Sphere:
            AppendBox(t, center, glm::vec3(shape.Radius), out);
            break;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 half(shape.Radius);
            half[std::clamp(shape.Direction, 0, 2)] = std::max(shape.Height * 0.5f, shape.Radius);
            AppendBox(t, center, half, out);
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh:
            if (!shape.Mesh) break;
            if (shape.Mesh->Indices.empty() && !shape.Mesh->Vertices.empty()) {
                // A hull given by its points alone: its box.
                glm::vec3 lo = shape.Mesh->Vertices.front(), hi = lo;
                for (glm::vec3 v : shape.Mesh->Vertices) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                AppendBox(t, center + (lo + hi) * 0.5f, (hi - lo) * 0.5f, out);
            } else {
                AppendMesh(t, center, *shape.Mesh, out);
            }
            break;
    }
}

NavGeometry CollectNavGeometry(const Scene& scene, LayerMask layers) {
    NavGeometry geometry;
    for (GameObject* root : scene.Roots())
        for (Collider* collider : root->GetComponentsInChildren<Collider>())
            if (IsNavigationStatic(*collider, layers)) AppendColliderTriangles(*collider, geometry);
    return geometry;
}

}  // namespace engine
