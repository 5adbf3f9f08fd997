#pragma once
/// The rewards that switch an ad kind off for good.
#include "game/meta/rewards/RewardData.h"

namespace game {

class DisableBannerAds : public RewardData {
public:
    std::string ItemId() const override { return "DisableBannerAds"; }
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override;
    /// Sets the saved switch; hiding a banner that shows joins with the ads logic.
    void GiveReward() override;
    bool Has() const override;
};

class DisableInterstitialAds : public RewardData {
public:
    std::string ItemId() const override { return "DisableInterstitialAds"; }
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override;
    void GiveReward() override;
    bool Has() const override;
};

/// Reports itself as "DisableRewardAds", as analytics has always received it.
class DisableRewardedAds : public RewardData {
public:
    std::string ItemId() const override { return "DisableRewardAds"; }
    std::vector<std::string> Titles() const override { return {"DisableRewardAds"}; }
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override { return {}; }
    void GiveReward() override;
    bool Has() const override;
};

}  // namespace game
