#pragma once
/// Questions about the saved hide-and-seek results.
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekState.h"

namespace game {

class HideAndSeekHelper {
public:
    /// A room is completed once it was won in either role.
    static bool IsCompleted(const HideAndSeekRoomState& state) {
        return state.WasMonsterWin || state.WasSurvivorWin;
    }
    /// Walks the chapter's rooms in order, making each room's state on the way, and answers false
    /// at the first room not completed; true when every room is (and for a chapter without rooms).
    static bool WasAllRoomsCompleted(const HideAndSeekChapterConfig& chapterConfig);
};

}  // namespace game
