#include "engine/services/analytics/LocalAnalyticsServices.h"

namespace engine {

namespace {

// Never destroyed: a service may still be flushed by a late frame of the shutdown.
template <class I>
std::unique_ptr<I>& Current() {
    // Each interface type instantiates its own copy of this function and so gets its own slot,
    // made on the first call rather than at program start.
    static auto* service = new std::unique_ptr<I>();
    return *service;
}

}  // namespace

IProductAnalyticsService& AnalyticsServices::Product() {
    auto& current = Current<IProductAnalyticsService>();
    if (!current) current = std::make_unique<LocalProductAnalytics>();
    return *current;
}

IAttributionService& AnalyticsServices::Attribution() {
    auto& current = Current<IAttributionService>();
    if (!current) current = std::make_unique<LocalAttribution>();
    return *current;
}

IMobileAnalyticsService& AnalyticsServices::Mobile() {
    auto& current = Current<IMobileAnalyticsService>();
    if (!current) current = std::make_unique<LocalMobileAnalytics>();
    return *current;
}

void AnalyticsServices::Use(std::unique_ptr<IProductAnalyticsService> service) {
    Current<IProductAnalyticsService>() = std::move(service);
}
void AnalyticsServices::Use(std::unique_ptr<IAttributionService> service) {
    Current<IAttributionService>() = std::move(service);
}
void AnalyticsServices::Use(std::unique_ptr<IMobileAnalyticsService> service) {
    Current<IMobileAnalyticsService>() = std::move(service);
}

void AnalyticsServices::Reset() {
    Use(std::unique_ptr<IProductAnalyticsService>(std::make_unique<LocalProductAnalytics>()));
    Use(std::unique_ptr<IAttributionService>(std::make_unique<LocalAttribution>()));
    Use(std::unique_ptr<IMobileAnalyticsService>(std::make_unique<LocalMobileAnalytics>()));
}

// ---- product analytics ----

void LocalProductAnalytics::SetLogging(bool enabled) {
    _record.Call("SetLogging", {{"enabled", enabled}});
}

void LocalProductAnalytics::Init(const std::string&) {
    // The stand-in needs no key, and a key must never reach a record.
    _record.Call("Init");
}

void LocalProductAnalytics::SetOnceUserProperty(const std::string& name, int32_t value) {
    // No first value is remembered here: calls with 5 and then 7 for one name both go to the
    // record.
    _record.Call("SetOnceUserProperty", {{"name", name}, {"value", value}});
}

void LocalProductAnalytics::TrackSessionEvents(bool enabled) {
    _record.Call("TrackSessionEvents", {{"enabled", enabled}});
}

void LocalProductAnalytics::LogEvent(const std::string& name, const ServiceProperties& properties) {
    _record.Event(name, properties);
}

// ---- attribution ----

void LocalAttribution::Init(const std::string&, const std::string& appId) {
    // The developer key is left unnamed and dropped, and only the app id is recorded.
    _record.Call("Init", {{"appId", appId}});
}

void LocalAttribution::Start() {
    _record.Call("Start");
}

void LocalAttribution::StartAdRevenue() {
    _record.Call("StartAdRevenue");
}

void LocalAttribution::SendEvent(const std::string& name, const ServiceProperties& properties) {
    _record.Event(name, properties);
}

void LocalAttribution::LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork,
                                    double revenue, const std::string& currency,
                                    const ServiceProperties& extra) {
    // The ordered type keeps the fields as inserted; plain nlohmann::json would sort them by key
    // and put additionalParameters first.
    nlohmann::ordered_json properties;
    properties["networkName"] = networkName;
    properties["mediationNetwork"] = mediationNetwork;
    properties["revenue"] = revenue;
    properties["currency"] = currency;
    // Nested under a key of its own, so an extra parameter called "revenue" cannot overwrite the
    // field above.
    properties["additionalParameters"] = ServiceRecordWriter::ToJson(extra);
    _record.Call("LogAdRevenue", properties);
}

// ---- mobile analytics ----

void LocalMobileAnalytics::Activate() {
    _record.Call("Activate");
}

void LocalMobileAnalytics::ReportEvent(const std::string& name, const ServiceProperties& properties) {
    // Nothing here checks that Activate came first; an event reported earlier is passed on in the
    // same way.
    _record.Event(name, properties);
}

}  // namespace engine
