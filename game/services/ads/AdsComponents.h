#pragma once
/// The ads world's markers and one-update requests.
#include <functional>
#include <string>

namespace game::Ads {

/// On one entity once the ads service has reported its initialisation.
struct WasInitAdsSdk {};
/// The one entity that carries the interstitial pause.
struct AdsInterstitialTag {};
/// Made once after initialisation; nothing reads it.
struct AdsRewardedTag {};

/// One request for an interstitial at a placement; deleted after the request systems.
struct TryShowAdsInterstitialEvent {
    std::string PlacementName;
};

/// One request for a rewarded video; OnSuccessfully runs only once the reward is earned.
struct TryShowAdsRewardEvent {
    std::function<void()> OnSuccessfully;
    std::string PlacementName;
    std::string Source;
    std::string ItemId;
    std::string Tag1;
    std::string Tag2;
    double Value = 0.0;
};

}  // namespace game::Ads
