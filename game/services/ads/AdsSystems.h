#pragma once
/// The systems of the ads world, in the order the world runs them: initialisation, banner,
/// interstitial requests, rewarded requests. Each does nothing until the service has initialised.
#include "engine/ecs/Ecs.h"

namespace game::Ads {

class AdsController;

/// Its initialisation starts the ads service through the controller.
class AdsSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

/// Hides the banner in the lobby; elsewhere shows it while every open screen allows it.
class AdsBannerSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    AdsController* _controller = nullptr;
    engine::EcsFilter* _initialized = nullptr;
};

/// Honours the first interstitial request between pauses; every handled request starts a pause.
class AdsInterstitialSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    AdsController* _controller = nullptr;
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _initialized = nullptr;
    engine::EcsFilter* _tagged = nullptr;
    engine::EcsFilter* _ready = nullptr;
    engine::EcsFilter* _requests = nullptr;
};

/// Tries every rewarded request of the update; rewarded ads have no pause.
class AdsRewardedSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    AdsController* _controller = nullptr;
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _initialized = nullptr;
    engine::EcsFilter* _tagged = nullptr;
    engine::EcsFilter* _requests = nullptr;
};

}  // namespace game::Ads
