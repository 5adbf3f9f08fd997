/*
 * Run walks the collision events, drops the exempt pairs, weighs both bodies with MassOf, puts the
 * stored velocities through Impact and files a damage request for the part above the barrier. No
 * health changes here; DamageSystem applies the requests. An event hurts only its `other`, so a
 * striker is hurt only by an event with the roles swapped.
 */
#include "game/characters/collisions/PhysicDamageSystem.h"

#include "engine/core/Log.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/utils/Helper.h"

#include <glm/geometric.hpp>

namespace game {

void PhysicDamageSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _settings = &AssetsManager::Settings();
    _collisions = &world.Filter<PhysicCollisionData>().End();
    _collisionData = &world.GetPool<PhysicCollisionData>();
    _ignoreFloor = &world.GetPool<RefComponent<IgnoreFloorCollisionDamage>>();
    _healths = &world.GetPool<RefComponent<Health>>();
    _players = &world.GetPool<RefComponent<Player>>();
    _projectiles = &world.GetPool<Projectile>();
    _hooks = &world.GetPool<RefComponent<HarpoonProjectile>>();
}

// The lighter body suffers more: at a relative speed of 10 and mod 1, a mass of 2 striking a mass
// of 4 gives 10 × 6 / 4 = 15, the reverse 10 × 6 / 2 = 30. The caller must keep otherMass above 0.
float PhysicDamageSystem::Impact(glm::vec3 firstVel, glm::vec3 otherVel, float firstMass, float otherMass,
                                 float damageMod) {
    return glm::length(firstVel - otherVel) * (firstMass + otherMass) * damageMod / otherMass;
}

bool PhysicDamageSystem::StrikerDealsOwnDamage(int entity) const {
    return _projectiles->Has(entity) || _hooks->Has(entity);
}

// RB() adds a kinematic body where there is none, so an object of plain colliders gets the
// kinematic mass too.
float PhysicDamageSystem::MassOf(CollisionCollector& collector) const {
    engine::Rigidbody* body = collector.RB();
    return body->IsKinematic() ? _settings->physicsKinematicMass : body->Mass();
}

void PhysicDamageSystem::Run(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    const float barrier = _settings->physicsDamageBarrier;
    for (int event : *_collisions) {
        const PhysicCollisionData& data = _collisionData->Get(event);
        if (!data.IsValid()) continue;
        const int first = data.firstEntity;
        const int other = data.otherEntity;
        if (!_healths->Has(other)) continue;
        if (_players->Has(first) || _players->Has(other) || StrikerDealsOwnDamage(first)) continue;
        CollisionCollector* striker = data.first.Get();
        CollisionCollector* struck = data.other.Get();
        if (!striker || !struck) continue;
        // The layer tested is the striker's, while the exemption sits on the struck entity.
        if (_ignoreFloor->Has(other) &&
            Helper::HasMask(striker->GetGameObject()->Layer(), _settings->floorLayerForIgnoreDamage))
            continue;
        const float otherMass = MassOf(*struck);
        // Written as a negation so that a NaN mass is refused as well.
        if (!(otherMass > 0.0f)) {
            // Only the kinematic mass can be this low: a body's own mass is clamped above 0.
            if (!_badMassReported)
                engine::Log::Error(
                    "PhysicDamageSystem: physicsKinematicMass {} is not above 0; kinematic "
                    "bodies take no impact damage",
                    _settings->physicsKinematicMass);
            _badMassReported = true;
            continue;
        }
        const float impact =
            Impact(data.firstVel, data.otherVel, MassOf(*striker), otherMass, _settings->physicsDamageMod);
        // Only the excess hurts: with a barrier of 5, an impact of 15 costs 10 and one of exactly
        // 5 costs nothing.
        if (impact > barrier)
            EcsFactory::CreateDamageComponent(other, world, impact - barrier, DamageReason::PhysicCollision);
    }
}

}  // namespace game
