#pragma once
/// Hands every queued event, then every queued ad-revenue record, to each provider in order. Its
/// initialisation starts the social-network service, whose completion makes the providers
/// (product analytics, attribution, mobile analytics) and whose hide callback stops or resumes
/// the game and reports the focus change to the providers at once.
#include "engine/ecs/Ecs.h"
#include "game/services/analytics/IAnalyticProvider.h"

#include <memory>
#include <vector>

namespace game {

class AnalyticsSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    using ProviderList = std::vector<std::unique_ptr<IAnalyticProvider>>;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// The providers in the order they get each event (empty until the service has initialised).
    const ProviderList& providers() const { return *_providers; }

private:
    // Shared with the service's callbacks, which may come after this system is gone.
    std::shared_ptr<ProviderList> _providers = std::make_shared<ProviderList>();
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _rawEvents = nullptr;
    engine::EcsFilter* _adRevenueEvents = nullptr;
};

}  // namespace game
