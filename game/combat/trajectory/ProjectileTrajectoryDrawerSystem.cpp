/*
 * Redraws the aim preview of every drawer on each Run, from the trajectory and preview request on
 * the weapon's entity. Draw picks the ribbon or the fan by projectile count, computes the shape in
 * world space and hands it to the mesh generators. Its result becomes the active state of the
 * drawer's object, so a refusal to draw also hides an earlier preview. Problems go through Report,
 * which keeps its state on the drawer.
 */
#include "game/combat/trajectory/ProjectileTrajectoryDrawerSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Math.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

#include <cmath>

namespace game {

namespace {

// Shorter steps than this between two ribbon points need no ray.
constexpr float kMinRayLength = 1e-6f;

}  // namespace

void ProjectileTrajectoryDrawerSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _drawers = &world.Filter<RefComponent<ProjectileTrajectoryDrawer>>().End();
    _drawerRefs = &world.GetPool<RefComponent<ProjectileTrajectoryDrawer>>();
}

void ProjectileTrajectoryDrawerSystem::Run(engine::EcsSystems&) {
    for (int entity : *_drawers) {
        ProjectileTrajectoryDrawer* drawer = _drawerRefs->Get(entity).Value.Get();
        if (!drawer) continue;
        // The order matters: Draw fetches both owner components without checking for them, so it
        // may run only after IsActiveDrawer has confirmed them.
        const bool active = IsActiveDrawer(*drawer) && Draw(*drawer);
        Helper::SafeSetActive(drawer->GetGameObject(), active);
    }
}

bool ProjectileTrajectoryDrawerSystem::IsActiveDrawer(const ProjectileTrajectoryDrawer& drawer) {
    return EcsFactory::Has<ProjectileTrajectory>(drawer.OwnerEntity) &&
           EcsFactory::Has<DrawProjectileTrajectory>(drawer.OwnerEntity);
}

bool ProjectileTrajectoryDrawerSystem::Draw(ProjectileTrajectoryDrawer& drawer) {
    const engine::MeshRenderer* renderer = drawer.MeshRenderer.Get();
    if (!renderer || !renderer->GetComponent<engine::MeshFilter>()) {
        Report(drawer, "has no MeshRenderer with a MeshFilter");
        return false;
    }
    const ProjectileTrajectory& trajectory = EcsFactory::Get<ProjectileTrajectory>(drawer.OwnerEntity);
    const DrawProjectileTrajectory& draw = EcsFactory::Get<DrawProjectileTrajectory>(drawer.OwnerEntity);
    return draw.ProjectilesCount > 1 ? DrawConeMesh(trajectory, drawer, draw)
                                     : DrawTraceMesh(trajectory, drawer, draw);
}

// Samples the path at equal time steps, chosen so that one step covers SegmentLenght at launch
// speed. With a length of 1 and a speed of 20 the step is 0.05 s; gravity then makes later
// segments longer or shorter.
bool ProjectileTrajectoryDrawerSystem::DrawTraceMesh(const ProjectileTrajectory& trajectory,
                                                     ProjectileTrajectoryDrawer& drawer,
                                                     const DrawProjectileTrajectory& draw) {
    const float speed = glm::length(trajectory.StartVelocity);
    // A zero speed gives infinity or NaN here. The negated comparisons below reject NaN as well as
    // zero and negative values.
    const float step = drawer.SegmentLenght / speed;
    // Without a positive step the path never reaches its life time.
    if (!(drawer.SegmentLenght > 0.0f) || !(speed > 0.0f) || !std::isfinite(step)) {
        Report(drawer,
               fmt::format("cannot step along the shot (SegmentLenght {}, launch speed {}); no ribbon is "
                           "drawn",
                           drawer.SegmentLenght, speed));
        return false;
    }
    const glm::vec3 start = trajectory.StartPosition;
    // Seeded with the start, so points.back() is valid even when the lifetime is not positive and
    // the loop is skipped.
    std::vector<glm::vec3> points{start};
    if (trajectory.LifeTime > 0.0f) {
        // Times as multiples of the step: summing steps would drift past the life time's last point.
        int steps = 0;
        float t = 0.0f;
        do {
            // Points outnumber segments by one, so 1001 points are the full 1000 segments.
            if (static_cast<int>(points.size()) > kMaxTraceSegments) {
                Report(drawer, fmt::format("would need more than {} ribbon segments; the ribbon is cut there",
                                           kMaxTraceSegments));
                break;
            }
            // The loop ends with the first sample at or past the lifetime: with a step of 0.05 and
            // a lifetime of 0.12, the samples are at 0.05, 0.10 and 0.15.
            t = step * static_cast<float>(++steps);
            const glm::vec3 p = start + trajectory.StartVelocity * t + trajectory.Gravity * (t * t * 0.5f);
            const glm::vec3 from = points.back();
            const float distance = glm::length(p - from);
            engine::RaycastHit hit;
            // The length test also guards the division that normalizes the ray direction. Each ray
            // covers just its own segment, so the first hit found is the first along the sampled
            // path.
            if (distance > kMinRayLength &&
                engine::Physics::Raycast(from, (p - from) / distance, hit, distance,
                                         draw.RayCastLayerMask.value,
                                         engine::QueryTriggerInteraction::Ignore)) {
                points.push_back(hit.Point);
                break;
            }
            points.push_back(p);
        } while (t < trajectory.LifeTime);
    }
    GenerateTraceMesh(*drawer.MeshRenderer, points, drawer.SegmentWidth);

    if (engine::GameObject* disc = drawer.DamageRadiusView.Get()) {
        const bool shown = draw.DamageRadius > 0.0f;
        if (shown) {
            // The last point is the hit, the final sample or the place where the ribbon was cut.
            disc->GetTransform()->SetPosition(points.back());
            disc->GetTransform()->SetLocalScale(glm::vec3(draw.DamageRadius));
        }
        // Also switches the disc off when the radius is not positive, as an earlier shot may have
        // left it on.
        Helper::SafeSetActive(disc, shown);
    }
    return true;
}

bool ProjectileTrajectoryDrawerSystem::DrawConeMesh(const ProjectileTrajectory& trajectory,
                                                    ProjectileTrajectoryDrawer& drawer,
                                                    const DrawProjectileTrajectory& draw) {
    // GenerateConeMesh divides the angle by this count, so it has to be positive.
    if (drawer.ConeSegmentsCount <= 0) {
        Report(drawer, fmt::format("has ConeSegmentsCount {}; no fan is drawn", drawer.ConeSegmentsCount));
        return false;
    }
    // Projectiles have one gap fewer than their number: 5 of them 10 degrees apart spread over 40
    // degrees.
    const float spread = static_cast<float>(draw.ProjectilesCount - 1) * draw.BetweenProjectilesAngle;
    // Launch speed times lifetime, without gravity or obstacles: 20 units per second for 0.5 s
    // gives a fan 10 long.
    const float length = glm::length(trajectory.StartVelocity) * trajectory.LifeTime;
    GenerateConeMesh(*drawer.MeshRenderer, trajectory.StartPosition,
                     engine::Vec3::Normalized(trajectory.StartVelocity), spread, length,
                     drawer.ConeSegmentsCount);
    Helper::SafeSetActive(drawer.DamageRadiusView.Get(), false);
    return true;
}

void ProjectileTrajectoryDrawerSystem::Report(ProjectileTrajectoryDrawer& drawer, std::string_view problem) {
    if (drawer.ProblemReported) return;
    // One flag covers all kinds of problem, so a later, different one on the same drawer is not
    // logged. Without it, an aimed weapon would log every frame.
    drawer.ProblemReported = true;
    engine::Log::Error("ProjectileTrajectoryDrawerSystem: the drawer " +
                       Helper::GetPathInScene(drawer.GetGameObject()) + " " + std::string(problem));
}

}  // namespace game
