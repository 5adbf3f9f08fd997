/*
 * Looks up the event filters and pools once in Init, then on each Run deletes event data that
 * fails its own IsValid test.
 */
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"

namespace game {

void CollisionCollectorCheckSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _collisions = &world.Filter<PhysicCollisionData>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _collisionData = &world.GetPool<PhysicCollisionData>();
}

void CollisionCollectorCheckSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers)
        if (!_triggerData->Get(event).IsValid()) _triggerData->Del(event);
    // A collision stores no collider, so its two entities alone decide.
    for (int event : *_collisions)
        if (!_collisionData->Get(event).IsValid()) _collisionData->Del(event);
}

}  // namespace game
