/*
 * Reads the trigger events and marks the notified entity for destruction, leaving the removal
 * itself to the readers of GameObjectDestroy.
 */
#include "game/characters/collisions/DestroyZoneSystem.h"

#include "engine/physics/Collider.h"

namespace game {

void DestroyZoneSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _ignoreDestroyZone = &world.GetPool<RefComponent<IgnoreDestroyZone>>();
    _destroys = &world.GetPool<GameObjectDestroy>();
}

void DestroyZoneSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        const engine::Collider* zone = data.triggerCollider.Get();
        if (!zone || !zone->CompareTag(ZoneTag)) continue;
        // Checked before the id is used, because a stale id could belong to another entity by now.
        if (!data.firstEntity.IsValid()) continue;
        const int entity = data.firstEntity;
        // Two zones can report the same object in one run; the second event finds the mark and
        // adds nothing.
        if (_ignoreDestroyZone->Has(entity) || _destroys->Has(entity)) continue;
        _destroys->Add(entity);
    }
}

}  // namespace game
