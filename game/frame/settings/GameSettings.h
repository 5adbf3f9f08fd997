#pragma once
/// The root configuration asset, loaded once by name; every other configuration is reached
/// through it.
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "game/frame/settings/MapsConfig.h"

namespace game {

class GameSettings : public engine::Asset {
public:
    engine::AssetRef<::game::MapsConfig> MapsConfig;
    int32_t TargetFrameRate = 60;
    /// Share of the screen size the game renders at (below 1 lowers the resolution at start).
    float ScreenResolutionPercent = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("MapsConfig", MapsConfig);
        v("TargetFrameRate", TargetFrameRate);
        v("ScreenResolutionPercent", ScreenResolutionPercent);
    }
};

}  // namespace game
