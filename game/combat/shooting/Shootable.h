#pragma once
/// The component on a shootable weapon's template: what its projectiles are and do, how they are
/// launched and when the weapon fires; plus the weapon's state between shots.
#include "engine/anim/Animator.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Shootable : public AEcsComponent {
public:
    float Damage = 0.0f;
    float DamageRadius = 0.0f;
    float ProjectileSpeed = 0.0f;          ///< units per second
    float ProjectileRotationSpeed = 0.0f;  ///< scale of the random spin at launch
    float ProjectileGravityPower = 0.0f;   ///< downwards, units per second squared
    /// Seconds a launched projectile lives; also the fuse of an in-hand projectile.
    float ProjectileLifeTime = 0.0f;
    int32_t ProjectileRicochetCount = 3;
    int32_t ProjectilesCount = 1;
    /// Largest deflection, in degrees, of the extra projectiles of a shot.
    float BetweenProjectilesAngle = 0.0f;
    /// Degrees by which the shot is raised above the aimed direction.
    float ShootAngle = 0.0f;
    bool ProjectileLookRotation = true;
    ::game::ProjectileType ProjectileType = ::game::ProjectileType::Damage;
    float BlackHoleSpawnOffsetLenght = 0.0f;
    engine::ObjRef<engine::GameObject> BlackHolePrefab;
    /// One entry, drawn at random per projectile, is its balloon.
    std::vector<engine::ObjRef<engine::GameObject>> BalloonPrefabs;
    engine::ObjRef<engine::GameObject> TransformationObjectPrefab;
    engine::ObjRef<engine::GameObject> StickerPrefab;
    float ForceExplosion = 0.0f;
    engine::ForceMode ForceMode = engine::ForceMode::Force;
    /// Fires repeatedly while aiming instead of on release.
    bool Automatic = false;
    float AttackSpeed = 1.0f;  ///< automatic shots per second
    /// The projectiles leave at the attack animation's event instead of at once.
    bool UseAnimationAttackEvent = false;
    /// The weapon holds a projectile in hand before each shot.
    bool PreInstantiateProjectile = false;
    float ReloadPreInstantiateProjectileTime = 2.0f;  ///< seconds until a new in-hand projectile
    engine::ObjRef<engine::GameObject> PreInstantiateProjectilePrefab;
    std::string AttackAnimationTriggerName = "Attack";
    engine::ObjRef<engine::Animator> Animator;  ///< optional
    /// A launched projectile: a rigid body.
    engine::ObjRef<engine::GameObject> ProjectilePrefab;
    /// Where projectiles and the in-hand projectile are created.
    engine::ObjRef<engine::Transform> SpawnProjectileDummy;
    SoundDataType ShootSoundType;
    engine::ObjRef<engine::ParticleSystem> MuzzleFlash;  ///< optional
    SpawnEffectData ProjectileHitEffectData;
    SpawnEffectData ProjectileHoleEffectData;
    /// The aim preview made on equip (the preview drawer's template).
    engine::ObjRef<engine::GameObject> ProjectileTrajectoryDrawerPrefab;

    // Run time.
    float LastAttackTime = 0.0f;  ///< game time of the last automatic shot
    engine::ObjRef<engine::GameObject> InHandProjectile;
    engine::EcsPackedEntityWithWorld InHandProjectileEntity;
    float ReloadProjectileTime = 0.0f;  ///< seconds until the next in-hand projectile

    /// Where shots start: the spawn dummy, or the weapon itself when the content sets none.
    engine::Transform* SpawnPoint() {
        return SpawnProjectileDummy ? SpawnProjectileDummy.Get() : GetTransform();
    }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Shootable>(world, entity); }
    /// A missing projectile template, one without a rigid body, a missing spawn dummy, an in-hand
    /// projectile without its template, or an aim preview template without its drawer.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("Damage", Damage);
        v("DamageRadius", DamageRadius);
        v("ProjectileSpeed", ProjectileSpeed);
        v("ProjectileRotationSpeed", ProjectileRotationSpeed);
        v("ProjectileGravityPower", ProjectileGravityPower);
        v("ProjectileLifeTime", ProjectileLifeTime);
        v("ProjectileRicochetCount", ProjectileRicochetCount);
        v("ProjectilesCount", ProjectilesCount);
        v("BetweenProjectilesAngle", BetweenProjectilesAngle);
        v("ShootAngle", ShootAngle);
        v("ProjectileLookRotation", ProjectileLookRotation);
        v("ProjectileType", ProjectileType);
        v("BlackHoleSpawnOffsetLenght", BlackHoleSpawnOffsetLenght);
        v("BlackHolePrefab", BlackHolePrefab);
        v("BalloonPrefabs", BalloonPrefabs);
        v("TransformationObjectPrefab", TransformationObjectPrefab);
        v("StickerPrefab", StickerPrefab);
        v("ForceExplosion", ForceExplosion);
        v("ForceMode", ForceMode);
        v("Automatic", Automatic);
        v("AttackSpeed", AttackSpeed);
        v("UseAnimationAttackEvent", UseAnimationAttackEvent);
        v("PreInstantiateProjectile", PreInstantiateProjectile);
        v("ReloadPreInstantiateProjectileTime", ReloadPreInstantiateProjectileTime);
        v("PreInstantiateProjectilePrefab", PreInstantiateProjectilePrefab);
        v("AttackAnimationTriggerName", AttackAnimationTriggerName);
        v("Animator", Animator);
        v("ProjectilePrefab", ProjectilePrefab);
        v("SpawnProjectileDummy", SpawnProjectileDummy);
        v("ShootSoundType", ShootSoundType);
        v("MuzzleFlash", MuzzleFlash);
        v("ProjectileHitEffectData", ProjectileHitEffectData);
        v("ProjectileHoleEffectData", ProjectileHoleEffectData);
        v("ProjectileTrajectoryDrawerPrefab", ProjectileTrajectoryDrawerPrefab);
    }
};

/// On an in-hand projectile's template: the effect shown while the owner aims.
class PreInstantiateProjectileView : public engine::Component {
public:
    engine::ObjRef<engine::ParticleSystem> ActivationByAimEffect;

    template <class V>
    void Visit(V& v) {
        v("ActivationByAimEffect", ActivationByAimEffect);
    }
};

}  // namespace game
