/*
 * Visits entities that have a health and the WasDamage tag, so it has to run after DamageSystem
 * has set the tag and before the tag is cleared.
 */
#include "game/characters/damage/HealthLossCheckSystem.h"

#include "game/characters/health/Health.h"

namespace game {

void HealthLossCheckSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<Health>>().Inc<WasDamage>().End();
    _healths = &world.GetPool<RefComponent<Health>>();
    _destroys = &world.GetPool<GameObjectDestroy>();
}

void HealthLossCheckSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        Health* health = _healths->Get(entity).Value.Get();
        // IsDied keeps a body that is hurt again from dying twice.
        if (!health || health->IsDied() || health->CurrentHp() > 0.0f) continue;
        health->Die();
        // A destroy zone may have marked it already.
        if (!_destroys->Has(entity)) _destroys->Add(entity);
    }
}

}  // namespace game
