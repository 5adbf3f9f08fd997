/*
 * Recomputes the held weapon's shot in every frame of an aim and stores it on the weapon's entity.
 * Run goes from the holder to its live weapon and branches: a Shootable is handled in place, a
 * Harpoon in AimHarpoon. Both cast a ray from the camera to find a target point, then build the
 * velocity from the weapon's own start towards that point, because the muzzle and the eye are in
 * different places.
 */
#include "game/combat/shooting/PlayerProjectileTrajectorySystem.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Math.h"
#include "game/combat/weapons/HeldWeapon.h"
#include "game/frame/utils/Helper.h"

namespace game {

void PlayerProjectileTrajectorySystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _aiming = &_world->Filter<RefComponent<Player>>()
                   .Inc<RefComponent<WeaponHolder>>()
                   .Inc<RefComponent<FPSCameraHolder>>()
                   .Inc<AimComponent>()
                   .End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _shootables = &_world->GetPool<RefComponent<Shootable>>();
    _trajectories = &_world->GetPool<ProjectileTrajectory>();
    _draws = &_world->GetPool<DrawProjectileTrajectory>();
    _harpoons = &_world->GetPool<RefComponent<Harpoon>>();
}

void PlayerProjectileTrajectorySystem::AimHarpoon(int weapon) {
    Harpoon* harpoon = _harpoons->Get(weapon).Value.Get();
    const engine::Camera* camera = MainCamera();
    // A harpoon without its dummy is left out, and a trajectory already on the weapon then stays
    // unchanged; a Shootable falls back to its own transform through SpawnPoint instead.
    if (!harpoon || !camera || !harpoon->SpawnProjectileDummy) return;
    // The hook flies straight: no gravity, no raise, no preview.
    const engine::GameObject* prefab = harpoon->ProjectilePrefab.Get();
    const int mask = Helper::CalculateLayerMask(prefab ? prefab->Layer() : 0, false);
    const engine::Transform* view = camera->GetTransform();
    const glm::vec3 origin = view->Position();
    const glm::vec3 forward = view->Forward();
    engine::RaycastHit hit;
    const glm::vec3 target = engine::Physics::Raycast(origin, forward, hit, kAimDistance, static_cast<uint32_t>(mask),
                                                      engine::QueryTriggerInteraction::Ignore)
                                 ? hit.Point
                                 : origin + forward * kAimDistance;
    const glm::vec3 start = harpoon->SpawnProjectileDummy->Position();
    ProjectileTrajectory& trajectory =
        _trajectories->Has(weapon) ? _trajectories->Get(weapon) : _trajectories->Add(weapon);
    trajectory.StartPosition = start;
    trajectory.StartVelocity = engine::Vec3::Normalized(target - start) * harpoon->ProjectileSpeed;
    trajectory.Gravity = glm::vec3(0.0f);
    trajectory.LifeTime = 0.0f;
}

engine::Camera* PlayerProjectileTrajectorySystem::MainCamera() {
    // The camera is kept between frames and looked up again once the reference is empty; the
    // result can still be null, so callers test it.
    if (!_camera) _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    return _camera.Get();
}

glm::vec3 PlayerProjectileTrajectorySystem::Raise(glm::vec3 direction, float degrees) {
    // The axis is horizontal, and a positive turn about it goes towards up: (0, 0, 1) raised by 30
    // degrees gives about (0, 0.5, 0.87).
    const glm::vec3 axis = glm::cross(direction, engine::Vec3::Up());
    // The axis shrinks to zero as the direction nears vertical, and a zero direction ends here
    // too; neither gives a usable rotation axis.
    if (glm::dot(axis, axis) < 1e-12f) return direction;
    return engine::Quat::AngleAxis(degrees, axis) * direction;
}

void PlayerProjectileTrajectorySystem::Run(engine::EcsSystems&) {
    for (int entity : *_aiming) {
        const WeaponHolder* holder = _holders->Get(entity).Value.Get();
        const std::optional<int> weapon = holder ? LiveWeaponEntity(*holder, *_world) : std::nullopt;
        if (!weapon) continue;
        if (!_shootables->Has(*weapon)) {
            if (_harpoons->Has(*weapon)) AimHarpoon(*weapon);
            continue;
        }
        Shootable* shootable = _shootables->Get(*weapon).Value.Get();
        if (!shootable) continue;
        const engine::Camera* camera = MainCamera();
        if (!camera) {
            // Logged once per system instance, since this branch would otherwise repeat the line
            // in every frame of the aim.
            if (!_reportedNoCamera)
                engine::Log::Error(
                    "PlayerProjectileTrajectorySystem: the scene has no main camera to aim with");
            _reportedNoCamera = true;
            continue;
        }

        const engine::GameObject* prefab = shootable->ProjectilePrefab.Get();
        // Without a template the mask is computed for layer 0, so aiming still goes on. The
        // preview request below gets the same mask, so both work with the same layers.
        const int mask = Helper::CalculateLayerMask(prefab ? prefab->Layer() : 0, false);
        const engine::Transform* view = camera->GetTransform();
        const glm::vec3 origin = view->Position();
        const glm::vec3 forward = view->Forward();
        engine::RaycastHit hit;
        const glm::vec3 target =
            engine::Physics::Raycast(origin, forward, hit, kAimDistance, static_cast<uint32_t>(mask),
                                     engine::QueryTriggerInteraction::Ignore)
                ? hit.Point
                : origin + forward * kAimDistance;

        const glm::vec3 start = shootable->SpawnPoint()->Position();
        // With the spawn point at (0.5, 0, 0) and a hit at (0, 0, 10), the line runs along (-0.5,
        // 0, 10) before it is normalized and raised.
        const glm::vec3 direction = Raise(engine::Vec3::Normalized(target - start), shootable->ShootAngle);

        ProjectileTrajectory& trajectory =
            _trajectories->Has(*weapon) ? _trajectories->Get(*weapon) : _trajectories->Add(*weapon);
        trajectory.StartPosition = start;
        trajectory.StartVelocity = direction * shootable->ProjectileSpeed;
        trajectory.Gravity = glm::vec3(0.0f, -shootable->ProjectileGravityPower, 0.0f);
        trajectory.LifeTime = shootable->ProjectileLifeTime;

        DrawProjectileTrajectory& draw = _draws->Has(*weapon) ? _draws->Get(*weapon) : _draws->Add(*weapon);
        draw.ProjectilesCount = shootable->ProjectilesCount;
        draw.BetweenProjectilesAngle = shootable->BetweenProjectilesAngle;
        draw.DamageRadius = shootable->DamageRadius;
        draw.RayCastLayerMask = engine::LayerMask{static_cast<uint32_t>(mask)};
    }
}

}  // namespace game
