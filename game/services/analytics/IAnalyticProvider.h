#pragma once
/// One analytics provider: it forwards game-play events and ad-revenue records to its service.
#include "game/services/analytics/AdRevenueAnalyticsData.h"
#include "game/services/analytics/AnalyticsEvent.h"

#include <string>

namespace game {

class IAnalyticProvider {
public:
    virtual ~IAnalyticProvider() = default;
    /// `importanceCode` is always 0; no provider reads it.
    virtual void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) = 0;
    virtual void SendAdRevenue(const AdRevenueAnalyticsData& data) = 0;
};

}  // namespace game
