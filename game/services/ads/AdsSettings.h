#pragma once
/// The ads logic's settings: placements, pauses, debugging.
#include "engine/content/Asset.h"
#include "engine/content/Media.h"

#include <string>

namespace game {

/// The rest of its fields arrive with the ads logic that reads them.
class AdsSettings : public engine::Asset {
public:
    /// What the ad-disabling rewards show in the reward popup.
    std::string DisableInterstitialTitle;
    engine::Sprite DisableInterstitialIcon;
    std::string DisableBannerTitle;
    engine::Sprite DisableBannerIcon;

    template <class V>
    void Visit(V& v) {
        v("DisableInterstitialTitle", DisableInterstitialTitle);
        v("DisableInterstitialIcon", DisableInterstitialIcon);
        v("DisableBannerTitle", DisableBannerTitle);
        v("DisableBannerIcon", DisableBannerIcon);
    }
};

}  // namespace game
