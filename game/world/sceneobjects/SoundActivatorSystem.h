#pragma once
/// Starts each sound activator's sources exactly once, in the first frame after it joined the world.
#include "engine/ecs/Ecs.h"
#include "game/world/sceneobjects/SoundActivator.h"

namespace game {

class SoundActivatorSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _activators = nullptr;
    engine::EcsPool<RefComponent<SoundActivator>>* _activatorRefs = nullptr;
};

}  // namespace game
