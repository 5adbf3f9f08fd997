#pragma once
/// The ads logic behind the ads world: initialises the service, owns the banner, interstitial and
/// rewarded logic, keeps the ad being shown, and stops and resumes the game around an ad.
#include "engine/ecs/EcsWorld.h"
#include "game/services/ads/AdsBannerLogic.h"
#include "game/services/ads/AdsData.h"
#include "game/services/ads/AdsInterstitialLogic.h"
#include "game/services/ads/AdsRewardedLogic.h"

#include <functional>
#include <memory>

namespace game::Ads {

class AdsController {
public:
    /// Starts the service's initialisation; when it reports, the three logics are set up, `onInit`
    /// runs, Ads::OnInit is cleared and the world gets its WasInitAdsSdk entity.
    void Init(std::weak_ptr<engine::EcsWorld> world, std::function<void()> onInit);

    AdsBannerLogic& Banner() { return _banner; }
    AdsInterstitialLogic& Interstitial() { return _interstitial; }
    AdsRewardedLogic& Rewarded() { return _rewarded; }

    /// The ad being shown now (empty when none).
    static AdsData& CurrentData() { return _adsData; }
    /// Clears the previous ad's data, then keeps this one.
    static void SetCurrentData(AdsData data);

    /// Stops game time while an ad covers the game.
    static void StopGame();
    /// Gives game time back by the pause rule: still stopped while a popup is open.
    static void ResumeGame();

    /// Forgets the ad being shown and the banner flag (the ads object of a new process).
    static void ResetStatics();

private:
    static inline AdsData _adsData;
    AdsBannerLogic _banner;
    AdsInterstitialLogic _interstitial;
    AdsRewardedLogic _rewarded;
    AdsHandlers _handlers;
};

}  // namespace game::Ads
