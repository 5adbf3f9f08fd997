#pragma once
/// Owns the game state for the process: read from the preferences store on first use, never
/// replaced afterwards. A stored text that cannot be read is kept aside, never overwritten.
#include "game/frame/save/GameState.h"

#include <memory>
#include <string>

namespace game {

class GameStateManager {
public:
    /// Where a stored text that cannot be read is copied before a new tree replaces it; when that
    /// key already holds another such text, the first free "<key>_2", "<key>_3", ... is used.
    static constexpr const char* BrokenKey = "game_state_save_broken";

    /// The tree, loaded on first use.
    static ::game::GameState& GameState();
    static bool IsLoaded() { return _gameState != nullptr; }
    /// Forgets the tree, so the next use reads the store again (tests; a new process).
    static void Reset() { _gameState.reset(); }

private:
    static std::unique_ptr<::game::GameState> Load();
    static void KeepBrokenText(const std::string& text);

    static inline std::unique_ptr<::game::GameState> _gameState;
};

}  // namespace game
