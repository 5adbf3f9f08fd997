#pragma once
/// The analytics providers' settings.
#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

namespace game {

class AnalyticsSettings : public engine::Asset {
public:
    /// Kept for the content; nothing reads it.
    bool IsAnalyticsDebugging = false;
    /// The object the mobile-analytics service needs in the scene; made once when its provider
    /// starts. Without it the mobile-analytics provider stays inactive.
    engine::ObjRef<engine::GameObject> AppMetricaPrefab;

    template <class V>
    void Visit(V& v) {
        v("IsAnalyticsDebugging", IsAnalyticsDebugging);
        v("AppMetricaPrefab", AppMetricaPrefab);
    }
};

}  // namespace game
