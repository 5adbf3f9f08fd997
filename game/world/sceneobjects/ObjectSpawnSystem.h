#pragma once
/// Counts every object spawner down and, at each expiry once armed, makes one object from its
/// weighted templates at the first spawn point whose footprint box is clear.
#include "engine/ecs/Ecs.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/world/sceneobjects/ObjectSpawner.h"

namespace game {

class ObjectSpawnSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Spawn(ObjectSpawner& spawner, int spawnerEntity);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _spawners = nullptr;
    engine::EcsFilter* _battleMode = nullptr;
    engine::EcsPool<RefComponent<ObjectSpawner>>* _spawnerRefs = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
};

}  // namespace game
