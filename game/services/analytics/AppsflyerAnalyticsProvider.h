#pragma once
/// The attribution provider: set up outside the content editor; it forwards only the events whose
/// names begin with an entry of AppsflyerEvents (none today) and every ad-revenue record.
#include "game/services/analytics/IAnalyticProvider.h"

#include <string>
#include <vector>

namespace game {

class AppsflyerAnalyticsProvider final : public IAnalyticProvider {
public:
    /// Names (prefixes) of the events the attribution service gets; empty.
    static inline const std::vector<std::string> AppsflyerEvents;
    /// The ads-mediation service named in revenue reports.
    static constexpr const char* MediationNetwork = "ApplovinMax";

    AppsflyerAnalyticsProvider();

    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendAdRevenue(const AdRevenueAnalyticsData& data) override;
};

}  // namespace game
