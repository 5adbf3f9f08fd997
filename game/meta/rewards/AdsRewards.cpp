/*
 * Implements the rewards that switch off banner, interstitial and rewarded ads. Each GiveReward
 * sets one flag in the saved general state and Has reads the same flag, so giving a reward twice
 * changes nothing more. Titles and icons for banners and interstitials come from the ads settings
 * through AdsConfig.
 */
#include "game/meta/rewards/AdsRewards.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

namespace {

// Settings without an ads asset still name the reward: with empty texts and no image.
const AdsSettings& AdsConfig() {
    // Static, because the function returns a reference that must stay valid after the call.
    static const AdsSettings none;
    const AdsSettings* settings = Facade::Settings().AdsSettings.Get();
    return settings ? *settings : none;
}

}  // namespace

std::vector<std::string> DisableBannerAds::Titles() const {
    // The list has exactly one entry even when the title is empty, so its size says nothing about
    // whether a text was set.
    return {AdsConfig().DisableBannerTitle};
}
std::vector<engine::Sprite> DisableBannerAds::Icons() const {
    return {AdsConfig().DisableBannerIcon};
}
void DisableBannerAds::GiveReward() {
    Facade::State().GeneralState.IsBannerAdsDisabled = true;
}
bool DisableBannerAds::Has() const {
    return Facade::State().GeneralState.IsBannerAdsDisabled;
}

std::vector<std::string> DisableInterstitialAds::Titles() const {
    return {AdsConfig().DisableInterstitialTitle};
}
std::vector<engine::Sprite> DisableInterstitialAds::Icons() const {
    return {AdsConfig().DisableInterstitialIcon};
}
void DisableInterstitialAds::GiveReward() {
    Facade::State().GeneralState.IsInterstitialAdsDisabled = true;
}
bool DisableInterstitialAds::Has() const {
    return Facade::State().GeneralState.IsInterstitialAdsDisabled;
}

void DisableRewardedAds::GiveReward() {
    // From here on Has returns true, which lets a pick-up holding only this reward be hidden.
    Facade::State().GeneralState.IsRewardedAdsDisabled = true;
}
bool DisableRewardedAds::Has() const {
    return Facade::State().GeneralState.IsRewardedAdsDisabled;
}

}  // namespace game
