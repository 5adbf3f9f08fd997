#pragma once
/// The countdowns, in the ads world and in the sandbox pipeline.
#include "engine/ecs/Ecs.h"
#include "game/services/ads/CooldownComponents.h"

namespace game::Ads {

/// Counts every Cooldown down by the unscaled frame time and removes it at 0 or below.
class CooldownSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _cooldowns = nullptr;
    engine::EcsPool<Cooldown>* _pool = nullptr;
};

/// (Re)starts the Cooldown of every entity with a ForceRestartCooldown at its RestartTime.
class ForceRestartCooldownSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _requests = nullptr;
};

/// Registers both under their pipeline names.
void RegisterCooldownSystems();

}  // namespace game::Ads
