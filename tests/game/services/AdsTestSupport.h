#pragma once
// Reading and clearing the requests that wait in the ads world for its next update.
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"

#include <string>
#include <vector>

namespace game::test {

/// The placements of the interstitial requests not yet taken by the ads world, in filter order.
inline std::vector<std::string> PendingInterstitials() {
    std::vector<std::string> placements;
    if (!Ads::Ads::Exists()) return placements;
    engine::EcsWorld& world = Ads::Ads::Instance()->World();
    auto& pool = world.GetPool<Ads::TryShowAdsInterstitialEvent>();
    for (const int entity : world.Filter<Ads::TryShowAdsInterstitialEvent>().End())
        placements.push_back(pool.Get(entity).PlacementName);
    return placements;
}

/// The rewarded requests not yet taken by the ads world, in filter order (valid until its update).
inline std::vector<Ads::TryShowAdsRewardEvent*> PendingRewardRequests() {
    std::vector<Ads::TryShowAdsRewardEvent*> requests;
    if (!Ads::Ads::Exists()) return requests;
    engine::EcsWorld& world = Ads::Ads::Instance()->World();
    auto& pool = world.GetPool<Ads::TryShowAdsRewardEvent>();
    for (const int entity : world.Filter<Ads::TryShowAdsRewardEvent>().End())
        requests.push_back(&pool.Get(entity));
    return requests;
}

/// Drops every waiting request.
inline void ClearPendingAdsRequests() {
    if (!Ads::Ads::Exists()) return;
    engine::EcsWorld& world = Ads::Ads::Instance()->World();
    world.GetPool<Ads::TryShowAdsInterstitialEvent>().DelAll();
    world.GetPool<Ads::TryShowAdsRewardEvent>().DelAll();
}

}  // namespace game::test
