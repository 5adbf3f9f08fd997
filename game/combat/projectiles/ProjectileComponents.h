#pragma once
/// The records a launched projectile carries on its entity: what an impact does and how it flies.
/// (Flight and impacts are run by the projectile systems.)
#include "engine/content/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/death/SpawnEffect.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace game {

/// What an impact of a projectile does (stored as a 32-bit integer).
enum class ProjectileType : int32_t {
    Damage = 0,
    SpawnBlackHole = 1,
    Balloon = 2,
    Transformation = 3,
    Sticker = 4,
};
ENGINE_ENUM_NAMES(ProjectileType, {{ProjectileType::Damage, "Damage"},
                                   {ProjectileType::SpawnBlackHole, "SpawnBlackHole"},
                                   {ProjectileType::Balloon, "Balloon"},
                                   {ProjectileType::Transformation, "Transformation"},
                                   {ProjectileType::Sticker, "Sticker"}});

/// On a projectile's entity: what it does when it hits.
struct Projectile {
    engine::ObjRef<engine::Transform> Transform;
    ::game::ProjectileType ProjectileType = ::game::ProjectileType::Damage;
    float Damage = 0.0f;
    /// 0 or less: a direct hit only.
    float DamageRadius = 0.0f;
    float ForceExplosion = 0.0f;
    engine::ForceMode ForceMode = engine::ForceMode::Force;
    /// Layers searched for the area.
    engine::LayerMask RaycastLayerMask;
    /// Impacts allowed before the projectile is spent.
    int32_t RicochetCount = 0;
    SpawnEffectData HitEffectData;
    SpawnEffectData HoleEffectData;
    float BlackHoleSpawnOffsetLenght = 0.0f;
    // Templates by their root object; the black hole and balloon components join with their kinds.
    engine::ObjRef<engine::GameObject> BlackHolePrefab;
    engine::ObjRef<engine::GameObject> BalloonPrefab;
    engine::ObjRef<engine::GameObject> TransformationObjectPrefab;
    engine::ObjRef<engine::GameObject> StickerPrefab;
    int32_t CurrentRicochetCount = 0;

    template <class V>
    void Visit(V& v) {
        v("Transform", Transform);
        v("ProjectileType", ProjectileType, engine::FieldOptions::EnumAsName);
        v("Damage", Damage);
        v("DamageRadius", DamageRadius);
        v("ForceExplosion", ForceExplosion);
        v("ForceMode", ForceMode);
        v("RaycastLayerMask", RaycastLayerMask);
        v("RicochetCount", RicochetCount);
        v("HitEffectData", HitEffectData);
        v("HoleEffectData", HoleEffectData);
        v("BlackHoleSpawnOffsetLenght", BlackHoleSpawnOffsetLenght);
        v("BlackHolePrefab", BlackHolePrefab);
        v("BalloonPrefab", BalloonPrefab);
        v("TransformationObjectPrefab", TransformationObjectPrefab);
        v("StickerPrefab", StickerPrefab);
        v("CurrentRicochetCount", CurrentRicochetCount);
    }
};

/// On a projectile's entity: how it flies.
struct ProjectilePhysicsMovement {
    engine::ObjRef<engine::Transform> Transform;
    engine::ObjRef<engine::Rigidbody> Rigidbody;
    /// Units per second squared, on top of the body's own gravity.
    glm::vec3 Gravity{0.0f};
    /// The launch velocity.
    glm::vec3 StartVelocity{0.0f};
    glm::vec3 StartPosition{0.0f};
    /// Turn the object along its velocity.
    bool LookRotation = false;
    /// Seconds flown.
    float FlightTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Transform", Transform);
        v("Rigidbody", Rigidbody);
        v("Gravity", Gravity);
        v("StartVelocity", StartVelocity);
        v("StartPosition", StartPosition);
        v("LookRotation", LookRotation);
        v("FlightTime", FlightTime);
    }
};

}  // namespace game
