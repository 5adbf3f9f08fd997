#pragma once
/// A dying object with a DieSpawnObjectComponent leaves one weight-chosen object 1 above where it
/// died, registered as an entity of its own. No opt-out tag stops it.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class DieSpawnObjectComponent;

class DieSpawnObjectSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<DieSpawnObjectComponent>>* _spawners = nullptr;
};

}  // namespace game
