#pragma once
/// A dying object's death effect (at its effect dummy) and death sound, unless it dies without
/// effects.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class DieEffectComponent;

class DieEffectSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<DieEffectComponent>>* _effects = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

}  // namespace game
