#pragma once
/// Local stand-ins for the three analytics services: nothing leaves the device. Each writes every
/// call it gets, set-up calls included, as one JSON line to its own file under the user data
/// folder's `analytics/` (see the README); no key is ever kept, logged or written.
#include "engine/services/analytics/AnalyticsServices.h"

namespace engine {

class LocalProductAnalytics final : public IProductAnalyticsService {
public:
    static constexpr const char* RecordFileName = "analytics/product.jsonl";
    void SetLogging(bool enabled) override;
    void Init(const std::string& apiKey) override;
    void SetOnceUserProperty(const std::string& name, int32_t value) override;
    void TrackSessionEvents(bool enabled) override;
    void LogEvent(const std::string& name, const ServiceProperties& properties) override;
    ServiceRecordWriter& Record() { return _record; }

private:
    ServiceRecordWriter _record{RecordFileName};
};

class LocalAttribution final : public IAttributionService {
public:
    static constexpr const char* RecordFileName = "analytics/attribution.jsonl";
    void Init(const std::string& developerKey, const std::string& appId) override;
    void Start() override;
    void StartAdRevenue() override;
    void SendEvent(const std::string& name, const ServiceProperties& properties) override;
    void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork, double revenue,
                      const std::string& currency, const ServiceProperties& extra) override;
    ServiceRecordWriter& Record() { return _record; }

private:
    ServiceRecordWriter _record{RecordFileName};
};

class LocalMobileAnalytics final : public IMobileAnalyticsService {
public:
    static constexpr const char* RecordFileName = "analytics/mobile.jsonl";
    void Activate() override;
    void ReportEvent(const std::string& name, const ServiceProperties& properties) override;
    ServiceRecordWriter& Record() { return _record; }

private:
    ServiceRecordWriter _record{RecordFileName};
};

}  // namespace engine
