/*
 * Passes queued events and ad-revenue records to the providers, and ties the making of those
 * providers to the start of the social-network service. Init sets up the filters and starts that
 * service; its completion callback fills the provider list, and its hide callback sends focus
 * events straight to the same list. While the list is empty, the loops in Run send nothing.
 */
#include "game/services/analytics/AnalyticsSystem.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/analytics/SocialNetwork.h"
#include "game/frame/startup/Startup.h"
#include "game/services/analytics/AmplitudeAnalyticsProvider.h"
#include "game/services/analytics/AnalyticsComponents.h"
#include "game/services/analytics/AppMetricaAnalyticsProvider.h"
#include "game/services/analytics/AppsflyerAnalyticsProvider.h"

namespace game {

namespace {

void OnInitComplete(const std::weak_ptr<AnalyticsSystem::ProviderList>& weak) {
    engine::Log::Info("FB SDK OnInitSDKComplete");
    engine::ISocialNetwork& social = engine::SocialNetwork::Get();
    if (!social.IsInitialised()) {
        engine::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    engine::Log::Info("FB.ActivateApp()");
    social.ActivateApp();
    // If the system is already gone, the weak pointer gives no list and no provider is made,
    // though the app activation above has still been reported.
    const std::shared_ptr<AnalyticsSystem::ProviderList> providers = weak.lock();
    if (!providers || engine::Application::IsEditor()) return;
    // The order of these calls is the order in which the providers get each event. Each
    // constructor sets up its own service.
    providers->push_back(std::make_unique<AmplitudeAnalyticsProvider>());
    providers->push_back(std::make_unique<AppsflyerAnalyticsProvider>());
    providers->push_back(std::make_unique<AppMetricaAnalyticsProvider>());
}

// Sets the time scale before looking at the list, so the game stops or resumes even without
// providers. Hidden gives 0; shown gives 1 only while CanStopGame is false.
void OnHide(const std::weak_ptr<AnalyticsSystem::ProviderList>& weak, bool shown) {
    // Shown again, the game resumes only as far as the pause rule lets it: an open popup keeps it
    // stopped.
    engine::Time::SetTimeScale(shown && !GameStopper::CanStopGame() ? 1.0f : 0.0f);
    const std::shared_ptr<AnalyticsSystem::ProviderList> providers = weak.lock();
    if (!providers) return;
    const char* name = shown ? "Application: Focus" : "Application: Focus Lost";
    for (const auto& provider : *providers) provider->Send(name, {}, 0);
}

}  // namespace

void AnalyticsSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _rawEvents = &_world->Filter<AnalyticsRawEvent>().End();
    _adRevenueEvents = &_world->Filter<AnalyticsAdRevenueEvent>().End();

    engine::ISocialNetwork& social = engine::SocialNetwork::Get();
    if (social.IsInitialised()) {
        // Kept as the game has always done it: no providers are made on this path.
        engine::Log::Info("FB.ActivateApp");
        social.ActivateApp();
        return;
    }
    engine::Log::Info("FB.Init");
    // The callbacks capture this weak pointer and not the system itself, so they neither keep the
    // list alive nor touch a destroyed system.
    const std::weak_ptr<ProviderList> weak = _providers;
    social.Init([weak] { OnInitComplete(weak); }, [weak](bool shown) { OnHide(weak, shown); });
}

// Only reads the events; the deletion steps that Analytics adds after this system remove them.
void AnalyticsSystem::Run(engine::EcsSystems&) {
    auto& raw = _world->GetPool<AnalyticsRawEvent>();
    for (const int entity : *_rawEvents) {
        const AnalyticsRawEvent& event = raw.Get(entity);
        for (const auto& provider : *_providers) provider->Send(event.Id, event.Data, 0);
    }
    auto& revenue = _world->GetPool<AnalyticsAdRevenueEvent>();
    for (const int entity : *_adRevenueEvents) {
        const AnalyticsAdRevenueEvent& event = revenue.Get(entity);
        for (const auto& provider : *_providers) provider->SendAdRevenue(event.Data);
    }
}

}  // namespace game
