/*
 * Books each paid impression twice: first into the running total for its ad kind in the game
 * state, then as one record moved into the analytics queue.
 */
#include "game/services/ads/AdsRevenue.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/services/analytics/ProxyAnalytics.h"

namespace game::Ads {

void OnRevenuePaid(AdKind kind, const engine::AdInfo& info) {
    // The negated comparison turns NaN away along with 0 and negative values; a single NaN added
    // to a sum would leave that sum NaN for good.
    if (!(info.Revenue > 0.0)) return;
    StatisticState& statistics = Facade::State().StatisticState;
    switch (kind) {
        case AdKind::Banner:
            statistics.AdsBannerRevenue += info.Revenue;
            break;
        case AdKind::Rewarded:
            statistics.AdsRewardedRevenue += info.Revenue;
            break;
        case AdKind::Interstitial:
            statistics.AdsInterstitialRevenue += info.Revenue;
            break;
    }
    AdRevenueAnalyticsData data;
    data.AdRevenue = info.Revenue;
    data.Currency = "USD";
    // The enum's number itself is sent, so a rewarded ad goes out as 2 and renumbering AdKind
    // would change the reports.
    data.AdType = static_cast<int>(kind);
    data.AdUnitIdentifier = info.AdUnitIdentifier;
    data.NetworkName = info.NetworkName;
    data.RevenuePrecision = info.RevenuePrecision;
    data.CountryCode = engine::AdsMediation::Get().SdkConfiguration().CountryCode;
    data.Placement = info.Placement;
    data.NetworkPlacement = info.NetworkPlacement;
    ProxyAnalytics::AddAdRevenueEvent(std::move(data));
}

}  // namespace game::Ads
