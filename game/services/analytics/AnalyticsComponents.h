#pragma once
/// The analytics world's queued events: one entity each, deleted right after AnalyticsSystem.
#include "game/services/analytics/AdRevenueAnalyticsData.h"
#include "game/services/analytics/AnalyticsEvent.h"

namespace game {

/// A queued ad-revenue record (AnalyticsRawEvent is the queued game-play event).
struct AnalyticsAdRevenueEvent {
    AdRevenueAnalyticsData Data;
};

}  // namespace game
