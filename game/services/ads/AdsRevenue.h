#pragma once
/// Revenue reported by the ads service: summed in the game state and sent to analytics.
#include "engine/services/ads/AdsMediation.h"

namespace game::Ads {

/// The ad types as the analytics service counts them.
enum class AdKind { Banner = 1, Rewarded = 2, Interstitial = 3 };

/// Above 0: adds the revenue to the kind's sum and queues one ad-revenue record; else nothing.
void OnRevenuePaid(AdKind kind, const engine::AdInfo& info);

}  // namespace game::Ads
