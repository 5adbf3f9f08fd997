#pragma once
/// One ad-revenue record as the analytics providers receive it, built from the ads service's report.
#include <string>

namespace game {

struct AdRevenueAnalyticsData {
    double AdRevenue = 0.0;
    std::string Currency;
    /// Banner 1, rewarded 2, interstitial 3.
    int AdType = 0;
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string RevenuePrecision;
    std::string CountryCode;
    std::string Placement;
    std::string NetworkPlacement;

    friend bool operator==(const AdRevenueAnalyticsData&, const AdRevenueAnalyticsData&) = default;
};

}  // namespace game
