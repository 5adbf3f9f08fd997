/*
 * Turns the main camera's view ray into an entity and stores it for each player. The camera and
 * the layer mask are looked up on demand and kept; one cast is then made, its collider is followed
 * up to a CollisionCollector, and the same result goes to all players. Systems that want this
 * frame's result from CameraRaycastData have to run after this one.
 */
#include "game/world/interaction/PlayerCameraRaycastSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"

namespace game {

void PlayerCameraRaycastSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _players = &_world->Filter<ControlledByPlayer>().End();
}

void PlayerCameraRaycastSystem::Run(engine::EcsSystems&) {
    // Retried on each run until a main camera is found; without one the frame counts as naming
    // nothing.
    if (!_camera) _camera = engine::Camera::Main();
    if (!_layerMask) {
        const int defaultLayer = PhysicsLayers::Current().NameToLayer("Default");
        // The ray sees what a body of the "Default" layer would bump into; "Ignore Raycast" stays
        // in, as with the game's other rays.
        _layerMask =
            static_cast<uint32_t>(Helper::CalculateLayerMask(defaultLayer < 0 ? 0 : defaultLayer, false));
    }

    const CollisionCollector* collector = nullptr;
    engine::RaycastHit hit;
    if (const engine::Camera* camera = _camera.Get()) {
        const engine::Transform* view = camera->GetTransform();
        if (engine::Physics::Raycast(view->Position(), view->Forward(), hit, RaycastLenght, *_layerMask,
                                     engine::QueryTriggerInteraction::Ignore))
            if (const engine::Collider* collider = hit.GetCollider())
                collector =
                    Helper::GetComponentInParentRecursive<CollisionCollector>(collider->GetGameObject());
    }
    // A collector that is not registered is treated like a miss, so its entity is never read.
    const bool named = collector && collector->IsRegistered();

    auto& rays = _world->GetPool<CameraRaycastData>();
    for (int player : *_players) {
        // Added even when the ray names nothing, so filters that require CameraRaycastData match
        // the player from the first run.
        CameraRaycastData& ray = rays.Has(player) ? rays.Get(player) : rays.Add(player);
        if (named) {
            ray.Entity = std::make_shared<CustomPackedEntityWithWorld>(collector->PackedEcsEntity());
            ray.RaycastHit = hit;
        } else {
            // The hit stays from an earlier frame, so readers must check Entity before using
            // RaycastHit.
            ray.Entity = nullptr;
        }
    }
}

}  // namespace game
