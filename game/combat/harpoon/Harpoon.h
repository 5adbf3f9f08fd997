#pragma once
/// The harpoon tool on its weapon template: a hook on a rope that flies along the aimed line,
/// hooks the first body it hits and reels it back. Holds the hook's entity and state at run time.
#include "engine/anim/Animator.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/combat/harpoon/HarpoonComponents.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class Harpoon : public AEcsComponent {
public:
    float ProjectileSpeed = 0.0f;              ///< flight and reel speed, units per second
    float ShootRange = 100.0f;                 ///< a flying hook farther than this from the gun turns back
    float StopProjectileMoveBackRange = 1.0f;  ///< a returning hook this close to the gun is caught
    engine::ObjRef<engine::GameObject> ProjectilePrefab;  ///< the hook's template (a HarpoonProjectile)
    engine::ObjRef<engine::Transform> SpawnProjectileDummy;  ///< the hook's seat; the rope's start
    engine::ObjRef<engine::LineRenderer> Rope;               ///< optional
    std::string AttackAnimationTriggerName = "Attack";
    engine::ObjRef<engine::Animator> Animator;  ///< optional
    SoundDataType ShootSoundType;
    engine::ObjRef<engine::ParticleSystem> MuzzleFlash;  ///< optional
    SpawnEffectData ProjectileHitEffectData;             ///< kept with the template; nothing reads it

    // Run time.
    engine::EcsPackedEntityWithWorld Projectile;
    HarpoonState State = HarpoonState::None;
    bool ReportedMissing = false;  ///< the missing template or seat was logged

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Harpoon>(world, entity); }
    /// A missing hook template, one without a HarpoonProjectile, or a missing seat.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("ProjectileSpeed", ProjectileSpeed);
        v("ShootRange", ShootRange);
        v("StopProjectileMoveBackRange", StopProjectileMoveBackRange);
        v("ProjectilePrefab", ProjectilePrefab);
        v("SpawnProjectileDummy", SpawnProjectileDummy);
        v("Rope", Rope);
        v("AttackAnimationTriggerName", AttackAnimationTriggerName);
        v("Animator", Animator);
        v("ShootSoundType", ShootSoundType);
        v("MuzzleFlash", MuzzleFlash);
        v("ProjectileHitEffectData", ProjectileHitEffectData);
        v("Projectile", Projectile);
        v("State", State, engine::FieldOptions::EnumAsName);
    }
};

}  // namespace game
