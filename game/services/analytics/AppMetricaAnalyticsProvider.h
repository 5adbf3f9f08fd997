#pragma once
/// The mobile-analytics provider: outside the content editor it makes the settings' service
/// object once and forwards every game-play event; no ad revenue. Without the template it logs
/// one error and stays inactive.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/services/analytics/IAnalyticProvider.h"

namespace game {

class AppMetricaAnalyticsProvider final : public IAnalyticProvider {
public:
    AppMetricaAnalyticsProvider();
    bool IsActive() const { return _active; }

    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendAdRevenue(const AdRevenueAnalyticsData&) override {}

private:
    /// The service object made from the template, kept across scene loads (made once).
    static inline engine::ObjRef<engine::GameObject> _serviceObject;
    bool _active = false;
};

}  // namespace game
