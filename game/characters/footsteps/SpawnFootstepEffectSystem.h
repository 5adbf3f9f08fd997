#pragma once
/// Lays footprints behind every SpawnFootstepEffect: one each `_minDistance` of travel, tinted,
/// with a LifeTime and linked as a child entity of the emitter so that they go with it.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class SpawnFootstepEffect;

class SpawnFootstepEffectSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<SpawnFootstepEffect>>* _emitters = nullptr;
};

}  // namespace game
