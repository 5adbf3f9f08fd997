#pragma once
/// The product-analytics provider: active outside the content editor when the A/B gate lets it;
/// it forwards every game-play event and no ad revenue.
#include "game/services/analytics/IAnalyticProvider.h"

namespace game {

class AmplitudeAnalyticsProvider final : public IAnalyticProvider {
public:
    /// Sets the service up when active.
    AmplitudeAnalyticsProvider();
    bool IsActive() const { return _active; }

    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendAdRevenue(const AdRevenueAnalyticsData&) override {}

private:
    bool _active = false;
};

}  // namespace game
