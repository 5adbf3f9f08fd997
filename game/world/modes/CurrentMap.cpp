#include "game/world/modes/CurrentMap.h"

#include "game/frame/settings/AssetsManager.h"

namespace game {

MapConfig* LookUpCurrentMapConfig() {
    if (const MapsConfig* maps = AssetsManager::Settings().MapsConfig.Get())
        return maps->GetCurrentMapConfig();
    // Without a map list no scene has an entry: the same line as for a missing entry.
    return MapsConfig().GetCurrentMapConfig();
}

}  // namespace game
