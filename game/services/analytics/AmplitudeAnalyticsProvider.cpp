/*
 * Sets up the product-analytics service in the constructor and forwards events only if that setup
 * ran, so a provider held back by the editor or the region gate can stay in the list and do
 * nothing.
 */
#include "game/services/analytics/AmplitudeAnalyticsProvider.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "game/frame/utils/TimeManager.h"
#include "game/services/analytics/ABManager.h"
#include "game/services/analytics/AnalyticsKeys.h"

namespace game {

AmplitudeAnalyticsProvider::AmplitudeAnalyticsProvider() {
    // The editor test comes first, so an editor run never reaches the gate and draws no US index.
    if (engine::Application::IsEditor() || !ABManager::IsCanInitAmplitude()) return;
    engine::IProductAnalyticsService& service = engine::AnalyticsServices::Product();
    service.SetLogging(false);
    service.Init(AnalyticsKeys::ProductKey());
    service.SetOnceUserProperty("InstallDate", TimeManager::GetInstallDateInFormatInt());
    service.TrackSessionEvents(true);
    _active = true;
    engine::Log::Info("Analytics Amplitude init done");
}

void AmplitudeAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData& data, int) {
    if (_active) engine::AnalyticsServices::Product().LogEvent(eventName, data);
}

}  // namespace game
