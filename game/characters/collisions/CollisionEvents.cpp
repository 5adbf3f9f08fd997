/*
 * Ties each event to its entities by packed id, world and generation, so that a reused id does not
 * pass for the original entity.
 */
#include "game/characters/collisions/CollisionEvents.h"

#include "engine/ecs/EcsWorld.h"
#include "engine/physics/Collider.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void SaveEntity::Set(engine::EcsWorld& world, int entity) {
    packedEntity = world.PackEntityWithWorld(entity);
}

bool SaveEntity::IsValid() const {
    return EcsFactory::IsValid(packedEntity);
}

// The collider is checked apart from the entities because it is a separate object.
bool PhysicTriggerData::IsValid() const {
    return firstEntity.IsValid() && otherEntity.IsValid() && triggerCollider.IsAlive();
}

bool PhysicCollisionData::IsValid() const {
    return firstEntity.IsValid() && otherEntity.IsValid();
}

}  // namespace game
