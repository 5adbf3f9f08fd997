/*
 * Brings the ads service up and holds what the ads logics share while an ad is on. Init subscribes
 * and then starts the service, whose report sets up the banner, interstitial and rewarded logic
 * and marks the ads world. The current ad's data and the stop and resume calls are static, so the
 * logics use them without a controller at hand.
 */
#include "game/services/ads/AdsController.h"

#include "engine/core/Log.h"
#include "game/frame/startup/Startup.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"
#include "game/services/ads/AdsSettings.h"

namespace game::Ads {

void AdsController::Init(std::weak_ptr<engine::EcsWorld> world, std::function<void()> onInit) {
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    // Added before InitializeSdk, so the report cannot come ahead of its handler. The world is
    // held weakly: if it has gone by then, no marker entity is made.
    _handlers.Add(service.Initialized,
                  [this, world, onInit](const engine::AdsSdkConfiguration& configuration) {
                      engine::Log::Info("AppLovin Sdk initialised: {}",
                                        engine::AdsEnumName(configuration.ConsentDialogState));
                      _banner.Setup();
                      _interstitial.Setup();
                      _rewarded.Setup();
                      if (onInit) onInit();
                      Ads::OnInit = nullptr;
                      if (const auto w = world.lock(); w && w->IsAlive())
                          w->GetPool<WasInitAdsSdk>().Add(w->NewEntity());
                  });
    const AdsSettings& settings = AdsSettings::Current();
    // The key goes to the service only.
    engine::Log::Info("MaxSdk.SetSdkKey:");
    service.SetSdkKey(settings.ApplovinSDKKey);
    service.SetTestDeviceAdvertisingIdentifiers(settings.TestDevices);
    service.InitializeSdk();
}

void AdsController::SetCurrentData(AdsData data) {
    _adsData.Clear();
    _adsData = std::move(data);
}

void AdsController::StopGame() {
    LoadingManager::StopGame();
}

void AdsController::ResumeGame() {
    // An ad may start from a popup (the catalogue, map selection): the game stays stopped under it.
    if (GameStopper::CanStopGame())
        LoadingManager::StopGame();
    else
        LoadingManager::ResumeGame();
}

// The statics outlive the ads object. A banner flag left true would make TryShow of the next one
// return at once.
void AdsController::ResetStatics() {
    _adsData.Clear();
    AdsBannerLogic::IsBannerShowing = false;
}

}  // namespace game::Ads
