#pragma once
/// The three analytics services as the game's providers call them (product analytics,
/// attribution, mobile analytics). The program has one of each at a time: the local stand-ins
/// unless a test puts others in place. Every call comes from the main loop.
#include "engine/services/analytics/ServiceRecordWriter.h"

#include <memory>
#include <string>

namespace engine {

/// The product-analytics service.
class IProductAnalyticsService {
public:
    virtual ~IProductAnalyticsService() = default;
    /// The service's own log lines on or off.
    virtual void SetLogging(bool enabled) = 0;
    virtual void Init(const std::string& apiKey) = 0;
    /// A user property that keeps its first value.
    virtual void SetOnceUserProperty(const std::string& name, int32_t value) = 0;
    virtual void TrackSessionEvents(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const ServiceProperties& properties) = 0;
};

/// The attribution service and its ad-revenue module.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Init(const std::string& developerKey, const std::string& appId) = 0;
    virtual void Start() = 0;
    virtual void StartAdRevenue() = 0;
    virtual void SendEvent(const std::string& name, const ServiceProperties& properties) = 0;
    /// One revenue report; `extra` are the additional parameters in their order.
    virtual void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork,
                              double revenue, const std::string& currency,
                              const ServiceProperties& extra) = 0;
};

/// The mobile-analytics service (its scene object made from the settings' template).
class IMobileAnalyticsService {
public:
    virtual ~IMobileAnalyticsService() = default;
    /// The service's instance is taken for reporting.
    virtual void Activate() = 0;
    virtual void ReportEvent(const std::string& name, const ServiceProperties& properties) = 0;
};

class AnalyticsServices {
public:
    /// The services in use; new local stand-ins on first use.
    static IProductAnalyticsService& Product();
    static IAttributionService& Attribution();
    static IMobileAnalyticsService& Mobile();
    static void Use(std::unique_ptr<IProductAnalyticsService> service);
    static void Use(std::unique_ptr<IAttributionService> service);
    static void Use(std::unique_ptr<IMobileAnalyticsService> service);
    /// New local stand-ins in place of the current services (a new process, a new test).
    static void Reset();
};

}  // namespace engine
