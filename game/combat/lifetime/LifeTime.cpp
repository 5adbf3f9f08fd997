/*
 * Copies the content's life span, label and image into the entity's LifeTime, elapsed time zeroed.
 */
#include "game/combat/lifetime/LifeTime.h"

#include "game/frame/ecs/EcsFactory.h"

namespace game {

void LifeTimeComponent::InitEcs(engine::EcsWorld& world, int entity) {
    EcsFactory::GetOrCreate<LifeTime>(entity, world) = LifeTime{_lifeTime, 0.0f, _text, _fillImage};
}

}  // namespace game
