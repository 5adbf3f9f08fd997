/*
 * Turns dying Destroyable objects into fragments in two passes. The first copies each matching
 * entity with a reference to its component, and the second removes the entity and then breaks the
 * scene object. An entity tagged DieWithoutRayFire never enters the filter.
 */
#include "game/characters/death/DestroyableRayFireSystem.h"

#include "game/characters/death/Destroyable.h"
#include "game/frame/ecs/EcsFactory.h"

#include <unordered_set>
#include <vector>

namespace game {

void DestroyableRayFireSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter =
        &_world->Filter<RefComponent<Destroyable>>().Inc<GameObjectDestroy>().Exc<DieWithoutRayFire>().End();
    _destroyables = &_world->GetPool<RefComponent<Destroyable>>();
}

void DestroyableRayFireSystem::Run(engine::EcsSystems&) {
    // One set serves the whole pass, shared by all the EcsFactory::Destroy calls below.
    std::unordered_set<int> destroyed;
    // Gathered first: removing the entities changes the filter under the walk.
    std::vector<std::pair<int, engine::ObjRef<Destroyable>>> dying;
    for (int entity : *_filter) dying.emplace_back(entity, _destroyables->Get(entity).Value);
    for (auto& [entity, destroyable] : dying) {
        EcsFactory::Destroy(entity, *_world, destroyed, false);
        // The reference is resolved only now, after the entity is gone, so a component that
        // vanished in the meantime is skipped.
        if (Destroyable* d = destroyable.Get()) d->Destroy();
    }
}

}  // namespace game
