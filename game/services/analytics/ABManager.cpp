/*
 * Decides from the device's region whether product analytics may start, with a saved lot for the
 * US.
 */
#include "game/services/analytics/ABManager.h"

#include "engine/core/Random.h"
#include "engine/services/analytics/DeviceLocale.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

namespace game {

bool ABManager::IsCanInitAmplitude() {
    const std::string region = engine::DeviceLocale::Region();
    if (region == "US") {
        int32_t& index = Facade::State().ABTestState.AmplitudeIndex;
        // A negative index means not drawn yet; the reference writes the draw into the state.
        if (index < 0) index = engine::Random::RangeIntInclusive(0, 19);
        return index == 0;
    }
    return region == "RU" || region == "GE" || region == "TR" || region == "UA";
}

}  // namespace game
