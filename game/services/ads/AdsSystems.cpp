/*
 * Drives the ads from entities in the ads world. AdsSystem starts the service through the shared
 * controller; the others cache the controller and their filters in Init, then idle in Run until an
 * entity with WasInitAdsSdk exists. The interstitial pause is a Cooldown on one tagged entity, so
 * requests are honoured only while that component is absent. Rewarded requests go straight to the
 * controller's rewarded logic.
 */
#include "game/services/ads/AdsSystems.h"

#include "engine/core/Log.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"
#include "game/services/ads/AdsSettings.h"
#include "game/services/ads/AdsSharedData.h"
#include "game/services/ads/CooldownComponents.h"

#include <stdexcept>

namespace game::Ads {

namespace {

// Throws during Init when the shared data is missing or of another type, because the Run methods
// use the stored controller without a check. The systems keep its plain address, so the shared
// data must outlive them.
AdsController& ControllerOf(engine::EcsSystems& systems) {
    auto* shared = systems.GetShared<AdsSharedData>();
    if (!shared || !shared->AdsController)
        throw std::logic_error("ads systems need AdsSharedData with a controller");
    return *shared->AdsController;
}

}  // namespace

void AdsSystem::Init(engine::EcsSystems& systems) {
    ControllerOf(systems).Init(systems.GetWorldPtr(), Ads::OnInit);
}

void AdsBannerSystem::Init(engine::EcsSystems& systems) {
    _controller = &ControllerOf(systems);
    _initialized = &systems.GetWorld().Filter<WasInitAdsSdk>().End();
}

void AdsBannerSystem::Run(engine::EcsSystems&) {
    if (_initialized->GetEntitiesCount() == 0) return;
    if (Lobby::IsLobby()) {
        AdsBannerLogic::HideBanner();
        return;
    }
    // The choice is made afresh on each update, so a screen that opens or closes takes effect on
    // the next one. Without a UIMain no screen can object, and the banner is tried.
    const UIMain* ui = UIMain::Instance();
    if (!ui || ui->CanShowBanner())
        _controller->Banner().TryShow();
    else
        AdsBannerLogic::HideBanner();
}

void AdsInterstitialSystem::Init(engine::EcsSystems& systems) {
    _controller = &ControllerOf(systems);
    _world = &systems.GetWorld();
    _initialized = &_world->Filter<WasInitAdsSdk>().End();
    _tagged = &_world->Filter<AdsInterstitialTag>().End();
    // Matches the tagged entity only while it has no Cooldown, which makes this filter the test
    // for a finished pause.
    _ready = &_world->Filter<AdsInterstitialTag>().Exc<Cooldown>().End();
    _requests = &_world->Filter<TryShowAdsInterstitialEvent>().End();
}

void AdsInterstitialSystem::Run(engine::EcsSystems&) {
    if (_initialized->GetEntitiesCount() == 0) return;
    // Happens once, as later updates find the tag. The entity is born with a Cooldown, so with the
    // default of 60 no request is honoured in the first 60 seconds.
    if (_tagged->GetEntitiesCount() == 0) {
        const int entity = _world->NewEntity();
        _world->GetPool<AdsInterstitialTag>().Add(entity);
        _world->GetPool<Cooldown>().Add(entity).LeftTime =
            static_cast<float>(AdsSettings::Current().StartCooldownInterstitialAds);
    }
    auto& requests = _world->GetPool<TryShowAdsInterstitialEvent>();
    for (const int entity : *_ready) {
        // The first request is handled; the rest of this update's are dropped with it.
        for (const int request : *_requests) {
            // A copy, so the name does not depend on the request component while the ad is being
            // shown.
            const std::string placement = requests.Get(request).PlacementName;
            _controller->Interstitial().TryShow(placement);
            // The pause starts whether or not an ad appeared, as TryShow reports no result. The
            // entity has no Cooldown at this point because it came from `_ready`; the break keeps
            // a second request from adding another to it.
            _world->GetPool<Cooldown>().Add(entity).LeftTime =
                static_cast<float>(AdsSettings::Current().InterstitialAdsReloadTime);
            break;
        }
    }
}

void AdsRewardedSystem::Init(engine::EcsSystems& systems) {
    _controller = &ControllerOf(systems);
    _world = &systems.GetWorld();
    _initialized = &_world->Filter<WasInitAdsSdk>().End();
    _tagged = &_world->Filter<AdsRewardedTag>().End();
    _requests = &_world->Filter<TryShowAdsRewardEvent>().End();
}

void AdsRewardedSystem::Run(engine::EcsSystems&) {
    if (_initialized->GetEntitiesCount() == 0) return;
    // Made on the first active update and found by the later ones, so this system adds a single
    // tagged entity.
    if (_tagged->GetEntitiesCount() == 0) _world->GetPool<AdsRewardedTag>().Add(_world->NewEntity());
    auto& requests = _world->GetPool<TryShowAdsRewardEvent>();
    for (const int request : *_requests) _controller->Rewarded().TryShow(requests.Get(request));
}

}  // namespace game::Ads
