#include "game/combat/lifetime/LifeTime.h"

namespace game {

void LifeTimeComponent::InitEcs(engine::EcsWorld& world, int entity) {
    auto& pool = world.GetPool<LifeTime>();
    LifeTime& life = pool.Has(entity) ? pool.Get(entity) : pool.Add(entity);
    life = LifeTime{_lifeTime, 0.0f, _text, _fillImage};
}

}  // namespace game
