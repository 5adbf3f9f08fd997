#pragma once
/// Resolves each impact a projectile reports: by its kind it damages (directly, or everything with
/// health in its area, pushing the bodies there), replaces the body it hit by another object, or
/// sticks an object onto it; every impact asks for the hit effect and, on registered objects, the
/// hole effect. A projectile is marked for destruction when it was already spent before the
/// impact (ricochets used up, or slowed below a share of its launch speed) or when the impact did
/// its work. Impacts with bodies that have no collector raise no event and so count for nothing.
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/characters/health/Health.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class GameSettings;

class ProjectileCollisionDamageSystem final : public engine::IEcsInitSystem,
                                              public engine::IEcsRunSystem,
                                              public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override {
        return TypesOf<PhysicCollisionData, Projectile, ProjectilePhysicsMovement, GameObjectDestroy>();
    }
    std::vector<std::type_index> OutputTypes() const override {
        return TypesOf<Projectile, DamageComponent, ::game::SpawnEffect, GameObjectDestroy, DieWithoutDamage,
                       DieWithoutEffect, DieWithoutRagdoll, DieWithoutRayFire>();
    }

    /// Spent: its ricochets are used up, or its body has slowed to the settings' share of the
    /// launch speed or below (compared as squared speeds).
    bool NeedDestroy(const Projectile& projectile, int entity) const;
    /// An effect request at the contact point, looking along the contact normal.
    static void SpawnEffect(const SpawnEffectData& data, const engine::ContactPoint& contact);
    /// As above, following `parent` and the entity `parentEntity`.
    static void SpawnEffect(const SpawnEffectData& data, const engine::ContactPoint& contact,
                            engine::Transform* parent, int parentEntity);

private:
    void Impact(int entity, const PhysicCollisionData& data);
    /// Each impact below returns whether it did its work (which consumes the projectile).
    bool AreaDamage(const Projectile& projectile, int entity);
    bool DirectDamage(const Projectile& projectile, const PhysicCollisionData& data);
    bool Transformation(const Projectile& projectile, const PhysicCollisionData& data);
    bool Sticker(const Projectile& projectile, const PhysicCollisionData& data);
    bool SpawnBlackHole(const Projectile& projectile, const PhysicCollisionData& data);
    bool TieBalloon(const Projectile& projectile, const PhysicCollisionData& data);

    const GameSettings* _settings = nullptr;
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
    engine::EcsPool<Projectile>* _projectiles = nullptr;
    engine::EcsPool<ProjectilePhysicsMovement>* _movements = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
