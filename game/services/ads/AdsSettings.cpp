/*
 * Picks the configured asset or one shared default object, so callers always get a usable
 * reference and need no null check.
 */
#include "game/services/ads/AdsSettings.h"

#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"

namespace game::Ads {

const AdsSettings& AdsSettings::Current() {
    static const AdsSettings defaults;
    const AdsSettings* settings = Facade::Settings().AdsSettings.Get();
    return settings ? *settings : defaults;
}

}  // namespace game::Ads
