/*
 * Turns one aimed trajectory into flying objects. Launch splits the start velocity into direction
 * and speed, spreads the direction over ProjectilesCount projectiles and works out one life time
 * for them all. Each projectile then gets an entity and an instance of the template, is
 * registered, has its records filled from the Shootable and is pushed off. The in-hand charge is
 * only read, for the time it has burnt.
 */
#include "game/combat/shooting/ProjectileLauncher.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Math.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/shooting/AttackHelper.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TransformExtensions.h"

#include <algorithm>

namespace game {

float ProjectileLauncher::LaunchLifeTime(engine::EcsWorld& world, const Shootable& shootable,
                                         const ProjectileTrajectory& trajectory) {
    const engine::EcsPackedEntityWithWorld& charge = shootable.InHandProjectileEntity;
    // The world is compared as well, because an id from another world could name an unrelated
    // entity here.
    if (!EcsFactory::IsValid(charge) || charge.World.lock().get() != &world) return trajectory.LifeTime;
    // With a trajectory life of 3 s and 1.2 s burnt in hand the result is 1.8 s; with 2.95 s burnt
    // the remaining 0.05 s is lifted to 0.1 s.
    auto& lifeTimes = world.GetPool<LifeTime>();
    if (!lifeTimes.Has(charge.Id)) return trajectory.LifeTime;
    // A charge keeps the fuse it burnt in hand.
    return std::max(trajectory.LifeTime - lifeTimes.Get(charge.Id).current, 0.1f);
}

std::vector<int> ProjectileLauncher::Launch(engine::EcsWorld& world, Shootable& shootable,
                                            const ProjectileTrajectory& trajectory) {
    std::vector<int> launched;
    if (shootable.ProjectilesCount <= 0) return launched;
    const engine::GameObject* prefab = shootable.ProjectilePrefab.Get();
    if (!prefab) {
        engine::Log::Error("ProjectileLauncher: the Shootable of " + shootable.GetGameObject()->Name() +
                           " has no ProjectilePrefab; nothing is launched");
        return launched;
    }

    // A start velocity of (0, 0, 20) gives centre (0, 0, 1) and speed 20. Each unit direction is
    // multiplied by this speed again, so spread changes where projectiles go, not how fast.
    const glm::vec3 centre = engine::Vec3::Normalized(trajectory.StartVelocity);
    const float speed = glm::length(trajectory.StartVelocity);
    const float lifeTime = LaunchLifeTime(world, shootable, trajectory);
    // Read at launch, so objects appear where the weapon is now; the trajectory's own start goes
    // into the movement record.
    const glm::vec3 position = shootable.SpawnPoint()->Position();
    // The last argument keeps the first direction on the aim itself: a count of 1 flies without
    // spread, a count of 5 adds four deflected ones.
    const std::vector<glm::vec3> directions = AttackHelper::Get3DConeBulletDirections(
        centre, shootable.ProjectilesCount, shootable.BetweenProjectilesAngle, true);

    for (const glm::vec3& direction : directions) {
        glm::quat rotation = engine::Quat::Identity();
        if (shootable.ProjectileLookRotation)
            TransformExtensions::TryGetLookRotation(direction, false, rotation);

        const int entity = world.NewEntity();
        engine::GameObject* object = engine::Instantiate(prefab, position, rotation);
        if (!object) {
            // The entity exists before its object, so a failed instance must give it back; the
            // returned list is then shorter than ProjectilesCount.
            world.DelEntity(entity);  // Instantiate logged why
            continue;
        }
        // Registered before the velocity change: registering a collision collector stops its body.
        EcsFactory::RegisterInEcs(object, world, entity);
        engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();

        // GetOrCreate can hand back a record already on the entity, so counters and elapsed times
        // are set to zero explicitly below.
        Projectile& projectile = EcsFactory::GetOrCreate<Projectile>(entity, world);
        projectile.Transform = object->GetTransform();
        projectile.Damage = shootable.Damage;
        projectile.ProjectileType = shootable.ProjectileType;
        projectile.BlackHolePrefab = shootable.BlackHolePrefab;
        projectile.BlackHoleSpawnOffsetLenght = shootable.BlackHoleSpawnOffsetLenght;
        projectile.TransformationObjectPrefab = shootable.TransformationObjectPrefab;
        projectile.StickerPrefab = shootable.StickerPrefab;
        projectile.DamageRadius = shootable.DamageRadius;
        projectile.ForceExplosion = shootable.ForceExplosion;
        projectile.ForceMode = shootable.ForceMode;
        // Drawn per projectile, so one shot can mix balloons; an empty list has nothing to draw
        // from and leaves the field alone.
        if (!shootable.BalloonPrefabs.empty())
            projectile.BalloonPrefab = Helper::Random(shootable.BalloonPrefabs);
        projectile.RaycastLayerMask =
            engine::LayerMask{static_cast<uint32_t>(Helper::CalculateLayerMask(object->Layer(), false))};
        projectile.RicochetCount = shootable.ProjectileRicochetCount;
        projectile.HitEffectData = shootable.ProjectileHitEffectData;
        projectile.HoleEffectData = shootable.ProjectileHoleEffectData;
        projectile.CurrentRicochetCount = 0;

        ProjectilePhysicsMovement& movement =
            EcsFactory::GetOrCreate<ProjectilePhysicsMovement>(entity, world);
        movement.Transform = object->GetTransform();
        movement.Rigidbody = body;
        movement.StartVelocity = direction * speed;
        movement.Gravity = trajectory.Gravity;
        movement.StartPosition = trajectory.StartPosition;
        movement.LookRotation = shootable.ProjectileLookRotation;
        movement.FlightTime = 0.0f;

        if (body) {
            body->AddForce(direction * speed, engine::ForceMode::VelocityChange);
            body->AddTorque(engine::Random::InsideUnitSphere() * shootable.ProjectileRotationSpeed,
                            engine::ForceMode::VelocityChange);
        } else {
            // A projectile without a body still gets its LifeTime below and stays in the result.
            engine::Log::Error("ProjectileLauncher: the projectile template " + prefab->Name() +
                               " has no Rigidbody; it cannot fly");
        }

        LifeTime& life = EcsFactory::GetOrCreate<LifeTime>(entity, world);
        life.total = lifeTime;
        life.current = 0.0f;
        launched.push_back(entity);
    }
    return launched;
}

}  // namespace game
