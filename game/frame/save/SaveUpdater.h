#pragma once
/// Brings a save written by an older game to the current save version, in memory; the next
/// auto-save writes the result.
#include "game/frame/save/GameState.h"

namespace game {

class SaveUpdater {
public:
    static constexpr int32_t CurrentSaveVersion = kCurrentSaveVersion;
    /// Called once at start-up. A save of a later version is logged and left as read.
    static void TryUpdateSave();
};

}  // namespace game
