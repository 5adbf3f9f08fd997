#pragma once
/// Puts a snapshot back into its freshly loaded scene.
#include "game/world/scenesave/SceneSaveData.h"

namespace game {

/// Each entry, in stored order, loads into the first live saveable object of its path (which it
/// then consumes), or else into a new copy of the catalogue template of its "ID"; an entry with
/// neither is skipped silently, and one that cannot be read is skipped with its loader's log line
/// (a copy made for it is removed again). Live saveable objects that no entry consumed are
/// destroyed at once.
void RestoreSnapshot(const SceneSaveData& save);

}  // namespace game
