#include "game/meta/rewards/AdsRewards.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

namespace {

// Settings without an ads asset still name the reward: with empty texts and no image.
const AdsSettings& Ads() {
    static const AdsSettings none;
    const AdsSettings* settings = Facade::Settings().AdsSettings.Get();
    return settings ? *settings : none;
}

}  // namespace

std::vector<std::string> DisableBannerAds::Titles() const {
    return {Ads().DisableBannerTitle};
}
std::vector<engine::Sprite> DisableBannerAds::Icons() const {
    return {Ads().DisableBannerIcon};
}
void DisableBannerAds::GiveReward() {
    Facade::State().GeneralState.IsBannerAdsDisabled = true;
}
bool DisableBannerAds::Has() const {
    return Facade::State().GeneralState.IsBannerAdsDisabled;
}

std::vector<std::string> DisableInterstitialAds::Titles() const {
    return {Ads().DisableInterstitialTitle};
}
std::vector<engine::Sprite> DisableInterstitialAds::Icons() const {
    return {Ads().DisableInterstitialIcon};
}
void DisableInterstitialAds::GiveReward() {
    Facade::State().GeneralState.IsInterstitialAdsDisabled = true;
}
bool DisableInterstitialAds::Has() const {
    return Facade::State().GeneralState.IsInterstitialAdsDisabled;
}

void DisableRewardedAds::GiveReward() {
    Facade::State().GeneralState.IsRewardedAdsDisabled = true;
}
bool DisableRewardedAds::Has() const {
    return Facade::State().GeneralState.IsRewardedAdsDisabled;
}

}  // namespace game
