#pragma once
// Scaled collider geometry and the exact local-space tests the queries and collider helpers use
// (rays, containment, closest points, bounds), plus the Bullet shape built from it.
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Convert.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine::detail {

/// A convex hull: vertices, outward planes (n, d with n·p <= d inside) and faces as vertex loops.
struct HullData {
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec4> Planes;
    std::vector<std::vector<int>> Faces;
};

/// Geometry in the shape frame (the collider's centre, the object's rotation), sizes scaled.
struct ShapeGeom {
    ColliderShape::Kind Kind = ColliderShape::Kind::Box;
    glm::vec3 HalfExtents{0.5f};  // box
    float Radius = 0.5f;          // sphere, capsule
    float HalfHeight = 0.0f;      // capsule: half the distance between the cap centres
    int Axis = 1;                 // capsule
    std::shared_ptr<const HullData> Hull;
    std::shared_ptr<const CollisionMesh> Mesh;  // triangle mesh, with Scale applied on use
    glm::vec3 Scale{1.0f};
};

constexpr float kMinColliderSize = 1e-4f;

/// Builds the geometry at `scale` (absolute values used). `hullFromMesh` turns a triangle mesh
/// into its hull. `clamped` is set when some size was zero, negative or not finite.
ShapeGeom BuildGeom(const ColliderShape& shape, glm::vec3 scale, bool hullFromMesh, bool& clamped);

/// Local-space tests; `dir` is unit length. A ray starting inside the shape does not hit it.
bool RayLocal(const ShapeGeom& g, glm::vec3 origin, glm::vec3 dir, float maxDistance, float& t,
              glm::vec3& normal);
bool ContainsLocal(const ShapeGeom& g, glm::vec3 p, float tolerance);
glm::vec3 ClosestLocal(const ShapeGeom& g, glm::vec3 p);
/// World box of the shape placed at `pose`.
Bounds WorldBounds(const ShapeGeom& g, const Pose& pose);
/// Volume, for mass distribution between the colliders of one body.
float Volume(const ShapeGeom& g);

/// What a Bullet shape needs kept alive beside it (triangle data).
struct ShapeStorage {
    std::vector<float> Vertices;
    std::vector<int> Indices;
    std::unique_ptr<btTriangleIndexVertexArray> Array;
    ShapeStorage();
    ~ShapeStorage();
};
std::unique_ptr<btCollisionShape> CreateBulletShape(const ShapeGeom& g,
                                                    std::unique_ptr<ShapeStorage>& storage);

}  // namespace engine::detail
