/*
 * Works through the collision events, taking the first entity as the obstacle and the other as the
 * victim. Damage goes out as a request through EcsFactory, while the push is applied at once. A
 * victim with a character component gets it through its Force, and any other through its rigid
 * body, never both.
 */
#include "game/world/hazards/DamageObstacleSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/ecs/EcsFactory.h"

#include <glm/geometric.hpp>

namespace game {

void DamageObstacleSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _collisions = &_world->Filter<PhysicCollisionData>().End();
    _collisionData = &_world->GetPool<PhysicCollisionData>();
    _obstacles = &_world->GetPool<RefComponent<DamageObstacle>>();
    _characters = &_world->GetPool<RefComponent<CharacterMovement>>();
    _healths = &_world->GetPool<RefComponent<Health>>();
}

void DamageObstacleSystem::Run(engine::EcsSystems&) {
    for (int event : *_collisions) {
        const PhysicCollisionData& data = _collisionData->Get(event);
        if (!data.IsValid()) continue;
        const int obstacleEntity = data.firstEntity;
        const int victim = data.otherEntity;
        if (!_obstacles->Has(obstacleEntity) || !_healths->Has(victim)) continue;
        DamageObstacle* obstacle = _obstacles->Get(obstacleEntity).Value.Get();
        // The marker is looked up on the collider that made the contact, not on the obstacle, so
        // one obstacle can have harmless parts.
        const engine::Collider* hurting = data.contactPoint.ThisCollider.Get();
        if (!obstacle || !hurting || !hurting->GetComponent<DamageObstacleCollider>()) continue;

        if (obstacle->Damage > 0.0f)
            EcsFactory::CreateDamageComponent(victim, *_world, obstacle->Damage, DamageReason::Obstacle);
        const glm::vec3 direction = obstacle->ForceDirection;
        const float length = glm::length(direction);
        // A near-zero direction gives no push instead of a division by zero; (0, 3, 4) has length
        // 5 and becomes (0, 0.6, 0.8).
        const glm::vec3 d = length > 0.00001f ? direction / length : glm::vec3(0.0f);
        if (_characters->Has(victim)) {
            // Set, not added: a character hit again and again is never flung faster.
            if (CharacterMovement* character = _characters->Get(victim).Value.Get())
                character->Force = d * obstacle->CharacterAddVelocity;
        } else if (CollisionCollector* other = data.other.Get()) {
            other->RB()->AddForce(d * obstacle->Force, obstacle->ForceMode);
        }
    }
}

}  // namespace game
