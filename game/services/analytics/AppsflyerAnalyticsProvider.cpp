/*
 * Starts the attribution service in the constructor, filters game-play events by name prefix and
 * passes ad revenue on. It keeps no active flag, so SendAdRevenue repeats the constructor's editor
 * test.
 */
#include "game/services/analytics/AppsflyerAnalyticsProvider.h"

#include "engine/app/Application.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/AnalyticsKeys.h"

namespace game {

AppsflyerAnalyticsProvider::AppsflyerAnalyticsProvider() {
    if (engine::Application::IsEditor()) return;
    engine::IAttributionService& service = engine::AnalyticsServices::Attribution();
    // Init hands over the key and so has to come before Start.
    service.Init(AnalyticsKeys::AttributionKey(), "");
    service.Start();
    service.StartAdRevenue();
}

void AppsflyerAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData& data, int) {
    // An entry matches any name that begins with it: "Item p" would let through both "Item placed"
    // and "Item picked". The return keeps an event from being sent twice when several entries
    // match.
    for (const std::string& prefix : AppsflyerEvents)
        if (eventName.starts_with(prefix)) {
            engine::AnalyticsServices::Attribution().SendEvent(eventName, data);
            return;
        }
}

void AppsflyerAnalyticsProvider::SendAdRevenue(const AdRevenueAnalyticsData& data) {
    if (engine::Application::IsEditor()) return;
    // Network, amount and currency go as arguments of their own and four more fields as named
    // extras; AdType and RevenuePrecision are not passed on.
    engine::AnalyticsServices::Attribution().LogAdRevenue(data.NetworkName, MediationNetwork, data.AdRevenue,
                                                          data.Currency,
                                                          {{"countryCode", data.CountryCode},
                                                           {"adUnitIdentifier", data.AdUnitIdentifier},
                                                           {"placement", data.Placement},
                                                           {"networkPlacement", data.NetworkPlacement}});
}

}  // namespace game
