#pragma once
/// The ads logic's settings: the service key and ad units, the interstitial pauses, the banner's
/// look and what the ad-disabling rewards show.
#include "engine/content/Asset.h"
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"
#include "engine/services/ads/AdsTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game::Ads {

class AdsSettings : public engine::Asset {
public:
    /// Banner diagnostics in the log.
    bool IsAdsDebugging = false;
    bool DebugAdsDisable = false;
    /// The ads service key; passed at initialisation, never logged or recorded.
    std::string ApplovinSDKKey;
    /// Advertising ids registered as test devices.
    std::vector<std::string> TestDevices;
    std::string IOS_RewardedAdUnitId;
    std::string IOS_InterstitialAdUnitId;
    std::string IOS_BannerAdUnitId;
    std::string Android_RewardedAdUnitId;
    std::string Android_InterstitialAdUnitId;
    std::string Android_BannerAdUnitId;
    /// Seconds of the interstitial pause after initialisation.
    int64_t StartCooldownInterstitialAds = 60;
    /// Seconds of the interstitial pause after each handled request and each earned reward.
    int64_t InterstitialAdsReloadTime = 60;
    std::string DisableInterstitialTitle;
    engine::Sprite DisableInterstitialIcon;
    /// The banner is never shown.
    bool DisableBanners = false;
    std::string DisableBannerTitle;
    engine::Sprite DisableBannerIcon;
    engine::Color BannerColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::BannerPosition BannerPosition = engine::BannerPosition::BottomCenter;

    template <class V>
    void Visit(V& v) {
        v("IsAdsDebugging", IsAdsDebugging);
        v("DebugAdsDisable", DebugAdsDisable);
        v("ApplovinSDKKey", ApplovinSDKKey);
        v("TestDevices", TestDevices);
        v("IOS_RewardedAdUnitId", IOS_RewardedAdUnitId);
        v("IOS_InterstitialAdUnitId", IOS_InterstitialAdUnitId);
        v("IOS_BannerAdUnitId", IOS_BannerAdUnitId);
        v("Android_RewardedAdUnitId", Android_RewardedAdUnitId);
        v("Android_InterstitialAdUnitId", Android_InterstitialAdUnitId);
        v("Android_BannerAdUnitId", Android_BannerAdUnitId);
        v("StartCooldownInterstitialAds", StartCooldownInterstitialAds);
        v("InterstitialAdsReloadTime", InterstitialAdsReloadTime);
        v("DisableInterstitialTitle", DisableInterstitialTitle);
        v("DisableInterstitialIcon", DisableInterstitialIcon);
        v("DisableBanners", DisableBanners);
        v("DisableBannerTitle", DisableBannerTitle);
        v("DisableBannerIcon", DisableBannerIcon);
        v("BannerColor", BannerColor);
        v("BannerPosition", BannerPosition);
    }

    /// The game settings' asset, or a new asset's defaults when the settings name none.
    static const AdsSettings& Current();
};

}  // namespace game::Ads

namespace game {
using Ads::AdsSettings;
}  // namespace game
