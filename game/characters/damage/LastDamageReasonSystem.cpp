/*
 * Copies the reason of each damage request onto its target, creating the component on the first
 * hit and overwriting it later.
 */
#include "game/characters/damage/LastDamageReasonSystem.h"

#include "game/frame/ecs/EcsFactory.h"

namespace game {

void LastDamageReasonSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<DamageComponent>().End();
    _damages = &world.GetPool<DamageComponent>();
}

void LastDamageReasonSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        const DamageComponent& damage = _damages->Get(entity);
        // Keeps the reason off an entity that merely reuses the target's id.
        if (!EcsFactory::IsValid(damage.To)) continue;
        EcsFactory::GetOrCreate<LastDamageReason>(damage.To).Reason = damage.Reason;
    }
}

}  // namespace game
