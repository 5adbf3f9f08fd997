#pragma once
/// The drawing quality in one place: the content asset "QualitySettings"
/// (`{"$type": "QualitySettings", "shadowDistance": 40}`) read at start, and the values in use,
/// which game code may change at any time (a camera drawn on demand can go without shadows and
/// the next one have them again in the same frame).
#include "engine/content/Asset.h"

#include <memory>
#include <string_view>

namespace engine {

class QualitySettings : public Asset {
public:
    static constexpr const char* AssetName = "QualitySettings";

    /// Metres from the camera (along its view) within which the sun casts shadows; 0: none.
    float shadowDistance = 40.0f;
    /// Texels along each side of the sun's shadow map.
    int shadowResolution = 1024;

    template <class V>
    void Visit(V& v) {
        v("shadowDistance", shadowDistance);
        v("shadowResolution", shadowResolution);
    }
    /// A negative distance, or a resolution outside 16..8192.
    bool Validate(std::string_view prefix) const override;

    /// The shadow distance in use; a camera's pass takes it when the pass is built.
    static float ShadowDistance();
    /// Negative or non-finite values become 0 (no shadows).
    static void SetShadowDistance(float metres);
    /// The shadow map resolution in use, within 16..8192.
    static int ShadowResolution();
    static void SetShadowResolution(int texels);

    /// Takes the values of the asset "QualitySettings"; false, after the content's error line,
    /// when it is missing or broken, and the values in use stay.
    static bool LoadFromContent();
    /// Takes the values of `settings` (bad ones are brought into range).
    static void Use(const QualitySettings& settings);
    /// Back to the built-in defaults (tests).
    static void Reset();
};

}  // namespace engine
