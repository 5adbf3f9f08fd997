// The preview's meshes: the double-sided ribbon and the flat fan.
#include "engine/scene/Math.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawerSystem.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// Horizontal steps shorter than this give the ribbon no side direction.
constexpr float kMinHorizontalStep = 1e-5f;

}  // namespace

void ProjectileTrajectoryDrawerSystem::GenerateTraceMesh(engine::MeshRenderer& meshRenderer,
                                                         const std::vector<glm::vec3>& points,
                                                         float segmentWidth) {
    const engine::Transform& space = *meshRenderer.GetTransform();
    std::vector<glm::vec3> local;
    local.reserve(points.size());
    for (const glm::vec3& p : points) local.push_back(space.InverseTransformPoint(p));

    auto mesh = std::make_shared<engine::Mesh>();
    for (size_t i = 0; i + 1 < local.size(); ++i) {
        const glm::vec3 a = local[i], b = local[i + 1];
        const float horizontal = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
        // Across the path on the ground plane, so the ribbon lies flat along a ballistic arc.
        const glm::vec3 side = horizontal > kMinHorizontalStep
                                   ? glm::vec3(b.z - a.z, 0.0f, -(b.x - a.x)) / horizontal * segmentWidth
                                   : glm::vec3(0.0f);
        AddPlane(a + side, a - side, b + side, b - side, mesh->vertices, mesh->triangles);
    }
    mesh->RecalculateNormals();
    ReplaceMesh(meshRenderer, std::move(mesh));
}

void ProjectileTrajectoryDrawerSystem::GenerateConeMesh(engine::MeshRenderer& meshRenderer,
                                                        glm::vec3 startPoint, glm::vec3 direction,
                                                        float angle, float radius, int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices.push_back(startPoint);
    const float sector = angle / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        const float turn = sector * static_cast<float>(i) - angle * 0.5f;
        mesh->vertices.push_back(startPoint +
                                 engine::Quat::AngleAxis(turn, engine::Vec3::Up()) * direction * radius);
    }
    // Arc vertices run from 1 to segments + 1; each sector joins the apex to two neighbours,
    // wound to face up: the fan is seen from the eye, above the muzzle, and back faces are culled.
    for (int32_t k = 1; k <= segments; ++k) {
        mesh->triangles.push_back(0);
        mesh->triangles.push_back(k);
        mesh->triangles.push_back(k + 1);
    }
    ReplaceMesh(meshRenderer, std::move(mesh));
}

void ProjectileTrajectoryDrawerSystem::AddPlane(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                                std::vector<glm::vec3>& points,
                                                std::vector<int32_t>& triangles) {
    const int32_t i0 = GetPointIndex(p0, points);
    const int32_t i1 = GetPointIndex(p1, points);
    const int32_t i2 = GetPointIndex(p2, points);
    const int32_t i3 = GetPointIndex(p3, points);
    // Both windings, so the quad shows from above and below.
    for (int32_t index : {i0, i1, i3, i0, i3, i2, i0, i3, i1, i0, i2, i3}) triangles.push_back(index);
}

int32_t ProjectileTrajectoryDrawerSystem::GetPointIndex(glm::vec3 p, std::vector<glm::vec3>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == p) return static_cast<int32_t>(i);
    points.push_back(p);
    return static_cast<int32_t>(points.size() - 1);
}

void ProjectileTrajectoryDrawerSystem::ReplaceMesh(engine::MeshRenderer& meshRenderer,
                                                   std::shared_ptr<engine::Mesh> mesh) {
    if (engine::MeshFilter* filter = meshRenderer.GetComponent<engine::MeshFilter>())
        filter->SetMesh(std::move(mesh));
}

}  // namespace game
