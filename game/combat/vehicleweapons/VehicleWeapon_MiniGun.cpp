#include "game/combat/vehicleweapons/VehicleWeapon_MiniGun.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Math.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

#include <chrono>

namespace game {

bool VehicleWeapon_MiniGun::Validate(std::string_view prefix) const {
    bool ok = true;
    if (!bulletPrefab) {
        engine::Log::Error("{} bulletPrefab is null", prefix);
        ok = false;
    }
    if (!releasePoint) {
        engine::Log::Error("{} releasePoint is null", prefix);
        ok = false;
    }
    return ok;
}

bool VehicleWeapon_MiniGun::IsShotDue(TimeManager::Clock::time_point now) const {
    // Both tests come before any subtraction: the earliest date is the clock's minimum, and a time
    // before it would overflow.
    if (lastShoot == NeverShot) return true;
    // A clock set backwards (by the user or a time sync) must not hold the gun until it catches up.
    if (now < lastShoot) return true;
    return std::chrono::duration<double>(now - lastShoot).count() >= static_cast<double>(shootCD);
}

void VehicleWeapon_MiniGun::Update() {
    if (!_isFire) return;
    const TimeManager::Clock::time_point now = TimeManager::Now();
    if (!IsShotDue(now)) return;
    lastShoot = now;
    Shoot();
}

int VehicleWeapon_MiniGun::Shoot() {
    const engine::GameObject* prefab = bulletPrefab.Get();
    const auto& shared = Facade::SharedData;
    if (!prefab || !shared || !shared->World || !shared->World->IsAlive()) {
        if (!_loggedNoBullet)
            engine::Log::Error("VehicleWeapon_MiniGun on '{}': {}; it does not shoot",
                               GetGameObject()->Name(),
                               prefab ? "no running scene world" : "no bulletPrefab");
        _loggedNoBullet = true;
        return -1;
    }
    engine::EcsWorld& world = *shared->World;
    const engine::Transform* muzzle = releasePoint.Get() ? releasePoint.Get() : GetTransform();
    engine::GameObject* bullet = engine::Instantiate(prefab, muzzle->Position(), muzzle->Rotation());
    if (!bullet) return -1;  // Instantiate logged why
    engine::Transform* transform = bullet->GetTransform();
    engine::Rigidbody* body = bullet->GetComponent<engine::Rigidbody>();

    const int entity = world.NewEntity();
    Projectile& projectile = world.GetPool<Projectile>().Add(entity);
    projectile.Transform = transform;
    projectile.Damage = damage;
    projectile.DamageRadius = damageRadius;
    projectile.ForceExplosion = forceExplosion;
    projectile.ForceMode = forceMode;
    projectile.RaycastLayerMask =
        engine::LayerMask{static_cast<uint32_t>(Helper::CalculateLayerMask(bullet->Layer(), false))};
    projectile.RicochetCount = Helper::RoundRandom(RicochetCount);
    projectile.HitEffectData = HitEffectData;
    projectile.HoleEffectData = HoleEffectData;

    ProjectilePhysicsMovement& movement = world.GetPool<ProjectilePhysicsMovement>().Add(entity);
    movement.Transform = transform;
    movement.Rigidbody = body;
    movement.Gravity = -engine::Vec3::Up() * Gravity;
    // Not normalised: a wide spread also changes the speed a little.
    movement.StartVelocity =
        StartVelocity * (transform->Forward() + engine::Random::InsideUnitSphere() * spread);
    movement.StartPosition = transform->Position();
    movement.LookRotation = true;
    // The change waits for the next physics step, so the collector's registration below, which
    // stops the body at once, does not cancel it.
    if (body)
        body->AddForce(movement.StartVelocity, engine::ForceMode::VelocityChange);
    else
        engine::Log::Error("VehicleWeapon_MiniGun: the bullet template '{}' has no Rigidbody; it cannot fly",
                           prefab->Name());

    EcsFactory::RegisterInEcs(bullet, world, entity);
    auto& lifeTimes = world.GetPool<LifeTime>();
    if (lifeTimes.Has(entity)) {
        lifeTimes.Get(entity).total = lifetime;
    } else {
        LifeTime& life = lifeTimes.Add(entity);
        life.total = lifetime;
        life.current = 0.0f;
    }

    if (const engine::GameObject* flash = flashPrefab.Get())
        engine::Instantiate(flash, muzzle->Position(), muzzle->Rotation());
    return entity;
}

}  // namespace game
