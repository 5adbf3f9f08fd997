/*
 * Makes the mobile-analytics service object from the settings' template, then activates the
 * service and forwards events to it. The object is shared by all instances through a static
 * reference, while the active flag belongs to each provider.
 */
#include "game/services/analytics/AppMetricaAnalyticsProvider.h"

#include "engine/app/Application.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

AppMetricaAnalyticsProvider::AppMetricaAnalyticsProvider() {
    if (engine::Application::IsEditor()) return;
    const AnalyticsSettings* settings = Facade::Settings().AnalyticsSettings.Get();
    // Missing settings and an empty template reference both become null here, so one check covers
    // them.
    const engine::GameObject* prefab = settings ? settings->AppMetricaPrefab.Get() : nullptr;
    if (!prefab) {
        engine::Log::Error("AppMetricaPrefab is null");
        return;
    }
    // A later provider reuses the existing object but still activates the service and sets its own
    // flag.
    if (!_serviceObject) {
        engine::GameObject* object = engine::Instantiate(prefab);
        engine::Object::DontDestroyOnLoad(object);
        _serviceObject = engine::ObjRef<engine::GameObject>(object);
    }
    engine::AnalyticsServices::Mobile().Activate();
    _active = true;
}

void AppMetricaAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData& data, int) {
    if (_active) engine::AnalyticsServices::Mobile().ReportEvent(eventName, data);
}

}  // namespace game
