/*
 * Places each linked portal's look camera so that it sees from the partner what the viewer would
 * see through this portal, and records the viewer's distance, which Portal uses to pace its
 * rendering. Init must come before Run, since it stores the filter and the pool that Run goes
 * through.
 */
#include "engine/render/Camera.h"
#include "engine/scene/Math.h"
#include "game/world/portals/Portal.h"
#include "game/world/portals/PortalSystems.h"

#include <glm/glm.hpp>

namespace game {

void PortalCameraControlSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _portals = &world.Filter<RefComponent<Portal>>().End();
    _portalPool = &world.GetPool<RefComponent<Portal>>();
}

engine::Transform* PortalCameraControlSystem::CameraTransform() {
    if (!_cameraTransform.Get())
        if (engine::Camera* main = engine::Camera::Main()) _cameraTransform = main->GetTransform();
    return _cameraTransform.Get();
}

void PortalCameraControlSystem::Run(engine::EcsSystems&) {
    engine::Transform* viewer = CameraTransform();
    if (!viewer) return;
    const glm::vec3 eye = viewer->Position();
    const glm::vec3 ahead = eye + viewer->Forward();
    for (int e : *_portals) {
        Portal* portal = _portalPool->Get(e).Value.Get();
        if (!portal) continue;
        const engine::Transform* here = portal->GetTransform();
        // Set before the partner is checked, so a portal without one still gets its distance.
        portal->DistanceToPlayer = glm::distance(eye, here->Position());
        Portal* linked = portal->Linked();
        engine::Camera* look = linked ? linked->Camera() : nullptr;
        if (!look) continue;
        engine::Transform* camera = look->GetTransform();
        // The eye and the point one unit ahead of it are both taken into this portal's space and
        // reused in the partner's, which carries the view across.
        camera->SetLocalPosition(here->InverseTransformPoint(eye));
        const glm::vec3 target = linked->GetTransform()->TransformPoint(here->InverseTransformPoint(ahead));
        camera->LookAt(target, -engine::Vec3::Up());
        // For example, (10, 30, 180) is replaced by (10, 30, 0).
        const glm::vec3 euler = camera->LocalEulerAngles();
        // Looking with the world's down as the hint turns some views upside down; those are
        // rebuilt level.
        if (euler.z == 180.0f) camera->SetLocalRotation(engine::Quat::Euler({euler.x, euler.y, 0.0f}));
    }
}

}  // namespace game
