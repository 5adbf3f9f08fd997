#pragma once
/// Owns the game state for the process: read from the preferences store on first use, never
/// replaced afterwards. A stored text is never overwritten unseen: one that cannot be read, or is
/// read only in part, is kept aside first, and while the store cannot be read nothing is written.
#include "engine/prefs/PrefsValue.h"
#include "game/frame/save/GameState.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class GameStateManager {
public:
    /// Where a stored text that cannot be read (or was read only in part) is copied before a new
    /// tree replaces it; when that key already holds another such text, the first free "<key>_2",
    /// "<key>_3", ... is used.
    static constexpr const char* BrokenKey = "game_state_save_broken";

    /// The tree, loaded on first use.
    static ::game::GameState& GameState();
    static bool IsLoaded() { return _gameState != nullptr; }
    /// Forgets the tree, so the next use reads the store again (tests; a new process).
    static void Reset();

    /// Readies the store for a write of the tree (loading it first if needed). False when the tree
    /// must not be written: it was started while the store could not be read, and the store is
    /// still unreadable or holds a game state of its own. Before the first write over a text that
    /// was read only in part, that text is copied aside, once.
    static bool BeforeSave();

private:
    static std::unique_ptr<::game::GameState> Load();
    // Sets the first broken key that is free or already holds this value to it; gives that key.
    static std::string KeepAside(const engine::PrefsValue& stored);

    static inline std::unique_ptr<::game::GameState> _gameState;
    // The tree was started new because the store could not be read: what it holds is unknown.
    static inline bool _startedWithoutStore = false;
    // The store turned out to hold a game state this tree was not read from; it is never replaced.
    static inline bool _keepsStoredState = false;
    // The stored text, while it was read only in part and no copy of it has been made.
    static inline std::optional<std::string> _partlyReadText;
};

}  // namespace game
