#pragma once
/// The static geometry a navigation mesh is baked from: the triangles of every enabled, solid
/// collider of one scene that is static or on a kinematic body and lies on one of the given layers.
/// Dynamic bodies (units, props, the player) and triggers are left out, so they never cut the mesh.
#include "engine/content/LayerMask.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class Collider;
class Scene;

/// World-space triangles, three indices each.
struct NavGeometry {
    std::vector<glm::vec3> Vertices;
    std::vector<int> Indices;

    size_t TriangleCount() const { return Indices.size() / 3; }
    bool Empty() const { return Indices.empty(); }
};

/// Whether the collider belongs in a navigation bake over `layers`.
bool IsNavigationStatic(const Collider& collider, LayerMask layers);
/// The triangles of the scene's colliders that pass IsNavigationStatic.
NavGeometry CollectNavGeometry(const Scene& scene, LayerMask layers);
/// Adds one collider's surface. Boxes and meshes are exact; spheres and capsules bake as the box
/// round them, which keeps agents clear of them.
void AppendColliderTriangles(const Collider& collider, NavGeometry& out);

}  // namespace engine
