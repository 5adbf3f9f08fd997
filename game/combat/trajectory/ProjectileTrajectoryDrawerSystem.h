#pragma once
/// Shows each weapon's aim preview in the frames its weapon is aimed, with a new mesh each frame:
/// a ribbon along the ballistic path up to the first obstacle (with the damage disc there) for a
/// single projectile, a fan as long as the flight for several. Hidden in every other frame.
#include "engine/ecs/Ecs.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"
#include "game/frame/ecs/EcsComponents.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class ProjectileTrajectoryDrawerSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// A ribbon has at most this many segments; a longer one is cut there.
    static constexpr int kMaxTraceSegments = 1000;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// Its weapon is aimed this frame: the owner has both the trajectory and the preview request.
    static bool IsActiveDrawer(const ProjectileTrajectoryDrawer& drawer);
    /// Builds this frame's preview; false when the drawer's values or the shot draw nothing.
    static bool Draw(ProjectileTrajectoryDrawer& drawer);
    static bool DrawTraceMesh(const ProjectileTrajectory& trajectory, ProjectileTrajectoryDrawer& drawer,
                              const DrawProjectileTrajectory& draw);
    static bool DrawConeMesh(const ProjectileTrajectory& trajectory, ProjectileTrajectoryDrawer& drawer,
                             const DrawProjectileTrajectory& draw);

    /// The ribbon through world points, `segmentWidth` to each side, as the renderer's new mesh.
    static void GenerateTraceMesh(engine::MeshRenderer& meshRenderer, const std::vector<glm::vec3>& points,
                                  float segmentWidth);
    /// The fan from `startPoint` along `direction`, `angle` degrees wide about world up and `radius`
    /// long, in `segments` sectors, as the renderer's new mesh (its points taken as mesh points).
    static void GenerateConeMesh(engine::MeshRenderer& meshRenderer, glm::vec3 startPoint,
                                 glm::vec3 direction, float angle, float radius, int segments);
    /// A quad seen from both sides: four triangles over the corners' shared vertices.
    static void AddPlane(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                         std::vector<glm::vec3>& points, std::vector<int32_t>& triangles);
    /// The index of a vertex exactly equal to `p`, appending `p` when there is none.
    static int32_t GetPointIndex(glm::vec3 p, std::vector<glm::vec3>& points);

private:
    /// One log line per drawer, the first time something is wrong with it.
    static void Report(ProjectileTrajectoryDrawer& drawer, std::string_view problem);
    /// Puts the mesh on the renderer's mesh filter (the previous mesh is released).
    static void ReplaceMesh(engine::MeshRenderer& meshRenderer, std::shared_ptr<engine::Mesh> mesh);

    engine::EcsFilter* _drawers = nullptr;
    engine::EcsPool<RefComponent<ProjectileTrajectoryDrawer>>* _drawerRefs = nullptr;
};

}  // namespace game
