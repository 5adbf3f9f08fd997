/*
 * Raises an unversioned game state to version 1 in memory and logs an error when that is still not
 * the current version.
 */
#include "game/frame/save/SaveUpdater.h"

#include "engine/core/Log.h"
#include "game/frame/save/GameStateManager.h"

namespace game {

void SaveUpdater::TryUpdateSave() {
    GeneralState& general = GameStateManager::GameState().GeneralState;
    if (general.CurrentSaveVersion == CurrentSaveVersion) return;
    if (general.CurrentSaveVersion <= 0) general.CurrentSaveVersion = 1;  // 0 to 1: nothing else changed
    // A state that came in as 0 is 1 by now, so it is logged too whenever the current version is
    // not 1.
    if (general.CurrentSaveVersion != CurrentSaveVersion)
        engine::Log::Error("Need realize Updater to new version");
}

}  // namespace game
