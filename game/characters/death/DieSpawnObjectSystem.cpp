/*
 * Replaces a dying object with one drawn from its weighted list. For each entity marked for
 * destruction it picks an entry, instantiates it upright, and registers the result in the same
 * world.
 */
#include "game/characters/death/DieSpawnObjectSystem.h"

#include "engine/content/Instantiate.h"
#include "game/characters/death/DeathComponents.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/WeightHelper.h"

namespace game {

void DieSpawnObjectSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<RefComponent<DieSpawnObjectComponent>>().Inc<GameObjectDestroy>().End();
    _spawners = &_world->GetPool<RefComponent<DieSpawnObjectComponent>>();
}

void DieSpawnObjectSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        const DieSpawnObjectComponent* spawner = _spawners->Get(entity).Value.Get();
        if (!spawner || spawner->SpawnPrefabWeightDatas.empty()) continue;
        const auto* picked = WeightHelper::GetRandomByWeight(spawner->SpawnPrefabWeightDatas);
        // Both a failed pick and an entry without an object end in null, so an empty entry in the
        // list acts as a chance of leaving nothing.
        const engine::GameObject* prefab = picked ? picked->Value.Get() : nullptr;
        if (!prefab) continue;
        // The offset follows the world's up axis, whatever the dying object's tilt: a death at (2,
        // 0, 5) spawns at (2, 1, 5).
        const glm::vec3 at = spawner->GetTransform()->Position() + glm::vec3(0.0f, 1.0f, 0.0f);
        engine::GameObject* object = engine::Instantiate(prefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (object) EcsFactory::RegisterInEcs(object, *_world);
    }
}

}  // namespace game
