#pragma once
/// What the rest of the game asks of the ads: an interstitial at a named placement, a rewarded ad
/// whose reward runs a continuation, a restart of the interstitial pause, and whether a catalogue
/// entry or a pick-up is locked behind a rewarded ad. Requests go to the ads world as entities.
#include "game/services/ads/AdsComponents.h"

#include <functional>
#include <optional>
#include <string>

namespace game {
class ContentComponent;
class PickUpItem;
}  // namespace game

namespace game::Ads {

class ProxyAds {
public:
    /// Asks for an interstitial at a placement ("exit to menu", "ui click", "respawn player",
    /// "hs game end").
    static void AddTryShowAdsInterstitialEvent(const std::string& placementName);
    /// Asks for a rewarded ad; `onSuccessfully` runs only once its reward is earned. It may run
    /// after its caller is gone, so it must hold weak handles only.
    static void AddTryShowAdsRewardEvent(std::function<void()> onSuccessfully, const std::string& itemId,
                                         const std::string& tag1, const std::string& tag2);
    /// Adds this request to the ads world as it is (callers that fill more fields).
    static void AddTryShowAdsRewardEvent(TryShowAdsRewardEvent request);
    /// (Re)starts the interstitial pause at `restartTime` seconds.
    static void AddForceRestartCooldownAdsInterstitial(float restartTime);

    /// An entry with an ad lock is locked once the running sandbox scene has placed it
    /// `maxFreeUseCount` times, unless rewarded ads are off, its points unlocked it or an ad
    /// already unlocked it for this scene. Outside a sandbox scene nothing is locked.
    static bool IsLockOnAds(const std::string& id, std::optional<int> maxFreeUseCount,
                            bool isUnlockedByPoints);
    /// The same for a catalogue entry: only an ad lock (LockOnAdsData) locks, and only while the
    /// entry's saved state (made on this first ask when missing) is not unlocked by points.
    static bool IsLockOnAds(const ContentComponent& content);
    /// A pick-up asks for an ad when it is marked so and rewarded ads are on.
    static bool IsLockOnAds(const PickUpItem& item);
};

}  // namespace game::Ads

namespace game {
using Ads::ProxyAds;
using Ads::TryShowAdsRewardEvent;
}  // namespace game
