/*
 * Drives the service's banner with one setup step and a pair of show and hide calls. Setup
 * registers the callbacks and creates the banner, so it comes before TryShow. The static
 * IsBannerShowing is shared by both calls and keeps a repeated one from reaching the service.
 */
#include "game/services/ads/AdsBannerLogic.h"

#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/services/ads/AdsRevenue.h"
#include "game/services/ads/AdsSettings.h"

namespace game {

// The callbacks go in before CreateBanner, so an event raised during creation finds its handler. A
// second call would register them all again.
void AdsBannerLogic::Setup() {
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    _handlers.Add(service.Banner.Loaded,
                  [](const std::string&, const engine::AdInfo&) { engine::Log::Info("Banner ad loaded"); });
    _handlers.Add(service.Banner.LoadFailed, [](const std::string&, const engine::AdErrorInfo& error) {
        engine::Log::Info("Banner ad failed to load with error code: {}", engine::AdsEnumName(error.Code));
    });
    _handlers.Add(service.Banner.Clicked,
                  [](const std::string&, const engine::AdInfo&) { engine::Log::Info("Banner ad clicked"); });
    _handlers.Add(service.Banner.RevenuePaid, [](const std::string&, const engine::AdInfo& info) {
        Ads::OnRevenuePaid(Ads::AdKind::Banner, info);
        engine::Log::Info("Banner revenue paid");
    });
    const Ads::AdsSettings& settings = Ads::AdsSettings::Current();
    service.CreateBanner(settings.Android_BannerAdUnitId, settings.BannerPosition);
    service.SetBannerBackgroundColor(settings.Android_BannerAdUnitId, settings.BannerColor);
}

// Two switches come from the saved state and one from the settings; the first that is set decides.
// The reason for a refusal is logged only while IsAdsDebugging is on.
bool AdsBannerLogic::IsBannerPossible() {
    const GeneralState& general = Facade::State().GeneralState;
    const Ads::AdsSettings& settings = Ads::AdsSettings::Current();
    if (general.IsAdsDisabled) {
        if (settings.IsAdsDebugging) engine::Log::Info("IsBannerPossible AdsDisabled");
        return false;
    }
    if (general.IsBannerAdsDisabled) {
        if (settings.IsAdsDebugging) engine::Log::Info("IsInterstitialPossible IsBannerAdsDisabled");
        return false;
    }
    if (settings.DisableBanners) {
        if (settings.IsAdsDebugging) engine::Log::Info("IsBannerPossible DesableBanners");
        return false;
    }
    return true;
}

void AdsBannerLogic::TryShow() {
    // Only a banner that is not showing is tested, so switching banners off later does not hide one.
    if (IsBannerShowing || !IsBannerPossible()) return;
    engine::AdsMediation::Get().ShowBanner(Ads::AdsSettings::Current().Android_BannerAdUnitId);
    // Records the request and not the service's answer, so the flag can be true before a banner
    // has loaded.
    IsBannerShowing = true;
}

void AdsBannerLogic::HideBanner() {
    // Leaves the service alone when TryShow has not shown a banner since the last hide.
    if (!IsBannerShowing) return;
    engine::AdsMediation::Get().HideBanner(Ads::AdsSettings::Current().Android_BannerAdUnitId);
    IsBannerShowing = false;
}

}  // namespace game
