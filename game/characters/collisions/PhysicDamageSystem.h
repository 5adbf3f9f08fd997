#pragma once
/// Impact damage: for each collision event the struck body (`other`) takes damage from the
/// striking one (`first`) by their relative speed and masses, above the settings' barrier. The
/// player neither deals nor takes it, a projectile deals its own instead; IgnoreFloorCollisionDamage
/// shields from floor-layer bodies.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/collisions/CollisionMarkers.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class GameSettings;

class PhysicDamageSystem final : public engine::IEcsInitSystem,
                                 public engine::IEcsRunSystem,
                                 public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<PhysicCollisionData>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<DamageComponent>(); }

    /// The impact of a striker on a struck body: |v1 − v2| × (m1 + m2) × mod / m2.
    static float Impact(glm::vec3 firstVel, glm::vec3 otherVel, float firstMass, float otherMass,
                        float damageMod);

private:
    bool StrikerDealsOwnDamage(int entity) const;
    /// The body's mass, or the settings' kinematic mass for a kinematic body.
    float MassOf(CollisionCollector& collector) const;

    const GameSettings* _settings = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
    engine::EcsPool<RefComponent<IgnoreFloorCollisionDamage>>* _ignoreFloor = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
    engine::EcsPool<RefComponent<Player>>* _players = nullptr;
    engine::EcsPool<Projectile>* _projectiles = nullptr;
    engine::EcsPool<RefComponent<HarpoonProjectile>>* _hooks = nullptr;
    bool _badMassReported = false;
};

}  // namespace game
