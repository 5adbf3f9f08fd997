/*
 * Holds the one set of shadow values in use and guards how it changes. LoadFromContent and Reset
 * go through Use, and Use goes through the clamping setters, so the values in use stay in range.
 * Validate only reports bad values and alters nothing.
 */
#include "engine/render/QualitySettings.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kMinResolution = 16;
constexpr int kMaxResolution = 8192;

QualitySettings& InUse() {
    static QualitySettings settings;
    return settings;
}

}  // namespace

bool QualitySettings::Validate(std::string_view prefix) const {
    bool ok = true;
    // The negated comparison also catches NaN, for which >= is false; isfinite adds infinity.
    if (!(shadowDistance >= 0.0f) || !std::isfinite(shadowDistance)) {
        Log::Error("{}: shadowDistance is {}, it must be 0 or more metres", prefix, shadowDistance);
        ok = false;
    }
    if (shadowResolution < kMinResolution || shadowResolution > kMaxResolution) {
        Log::Error("{}: shadowResolution is {}, it must be {}..{}", prefix, shadowResolution, kMinResolution,
                   kMaxResolution);
        ok = false;
    }
    return ok;
}

float QualitySettings::ShadowDistance() {
    return InUse().shadowDistance;
}

void QualitySettings::SetShadowDistance(float metres) {
    // The finite check is needed because std::max would let infinity through.
    InUse().shadowDistance = std::isfinite(metres) ? std::max(metres, 0.0f) : 0.0f;
}

int QualitySettings::ShadowResolution() {
    return InUse().shadowResolution;
}

void QualitySettings::SetShadowResolution(int texels) {
    InUse().shadowResolution = std::clamp(texels, kMinResolution, kMaxResolution);
}

bool QualitySettings::LoadFromContent() {
    const std::shared_ptr<QualitySettings> loaded = Content::Load<QualitySettings>(AssetName);
    if (!loaded) return false;
    Use(*loaded);
    return true;
}

void QualitySettings::Use(const QualitySettings& settings) {
    SetShadowDistance(settings.shadowDistance);
    SetShadowResolution(settings.shadowResolution);
}

void QualitySettings::Reset() {
    // A default-constructed object carries the member defaults, so they are written in one place
    // only.
    Use(QualitySettings{});
}

}  // namespace engine
