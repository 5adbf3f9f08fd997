/*
 * Polls the handlers' WasAttackEvent flags on each Run and moves every raised one onto its entity
 * as a component.
 */
#include "game/combat/shooting/WeaponAnimationEventSystem.h"

namespace game {

void WeaponAnimationEventSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _handlers = &world.Filter<RefComponent<WeaponAnimationEventHandler>>().End();
    _refs = &world.GetPool<RefComponent<WeaponAnimationEventHandler>>();
    _events = &world.GetPool<WeaponAttackAnimationEvent>();
}

void WeaponAnimationEventSystem::Run(engine::EcsSystems&) {
    for (int entity : *_handlers) {
        WeaponAnimationEventHandler* handler = _refs->Get(entity).Value.Get();
        if (!handler || !handler->WasAttackEvent) continue;
        // Lowered on reading, so one animation event counts once; several received between two
        // Runs merge into one.
        handler->WasAttackEvent = false;
        if (!_events->Has(entity)) _events->Add(entity);
    }
}

}  // namespace game
