#pragma once
/// The journal of the analytics facade: every event and ad-revenue record the game reported, in
/// order, as it was queued (tests and the debug tools read it; what the services got is in their
/// records). Nothing leaves the device.
#include "game/services/analytics/AdRevenueAnalyticsData.h"
#include "game/services/analytics/AnalyticsEvent.h"

#include <vector>

namespace game {

class LocalAnalytics {
public:
    /// Keeps the event after the ones before it.
    static void Send(AnalyticsRawEvent event) { _events.push_back(std::move(event)); }
    /// Every event received so far, oldest first.
    static const std::vector<AnalyticsRawEvent>& Events() { return _events; }
    /// Keeps an ad-revenue record after the ones before it.
    static void SendAdRevenue(AdRevenueAnalyticsData data) { _adRevenues.push_back(std::move(data)); }
    /// Every ad-revenue record received so far, oldest first.
    static const std::vector<AdRevenueAnalyticsData>& AdRevenues() { return _adRevenues; }
    /// Forgets them (a new test, a new session).
    static void Clear() {
        _events.clear();
        _adRevenues.clear();
    }

private:
    static inline std::vector<AnalyticsRawEvent> _events;
    static inline std::vector<AdRevenueAnalyticsData> _adRevenues;
};

}  // namespace game
