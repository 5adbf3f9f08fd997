#pragma once
/// Carries out SpawnEffect requests: the effect's template is made at the point, follows its
/// parent while that entity lives, and removes itself after its life when it asks to.
#include "engine/ecs/Ecs.h"
#include "game/characters/death/SpawnEffect.h"

namespace game {

class SpawnEffectSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<SpawnEffect>* _requests = nullptr;
};

}  // namespace game
