#pragma once
/// What the screens ask of the ads: an interstitial at a placement, a rewarded ad whose reward
/// runs a continuation. Until the ads world lands the requests are kept here, where nothing shows
/// them: an interstitial is skipped and a reward never comes, as when an ad fails.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ContentComponent;

/// A request for a rewarded ad; OnSuccessfully runs only once the reward is granted.
struct TryShowAdsRewardEvent {
    std::function<void()> OnSuccessfully;
    std::string ItemId;
    std::string Tag1;
    std::string Tag2;
};

class ProxyAds {
public:
    /// Asks for an interstitial ad at `placement` ("ui click", "respawn player").
    static void AddTryShowAdsInterstitialEvent(std::string placement) {
        _interstitials.push_back(std::move(placement));
    }
    /// An entry with an ad lock is locked once the running sandbox scene has placed it
    /// `maxFreeUseCount` times, unless rewarded ads are off, its points unlocked it or an ad
    /// already unlocked it for this scene. Outside a sandbox scene nothing is locked.
    static bool IsLockOnAds(const std::string& id, std::optional<int> maxFreeUseCount,
                            bool isUnlockedByPoints);
    /// The same for a catalogue entry: only an ad lock (LockOnAdsData) locks, and only while the
    /// entry's saved state (made on this first ask when missing) is not unlocked by points.
    static bool IsLockOnAds(const ContentComponent& content);
    /// Hands a rewarded-ad request to the ads world.
    static void AddTryShowAdsRewardEvent(TryShowAdsRewardEvent request) {
        _rewardRequests.push_back(std::move(request));
    }

    /// The placements asked for so far, oldest first.
    static const std::vector<std::string>& Interstitials() { return _interstitials; }
    /// The rewarded requests not yet taken by the ads world, oldest first.
    static std::vector<TryShowAdsRewardEvent>& RewardRequests() { return _rewardRequests; }
    /// Forgets every request (a new scene's tests).
    static void Reset() {
        _interstitials.clear();
        _rewardRequests.clear();
    }

private:
    static inline std::vector<std::string> _interstitials;
    static inline std::vector<TryShowAdsRewardEvent> _rewardRequests;
};

}  // namespace game
