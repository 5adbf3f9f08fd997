#pragma once
/// Writes save records into the preferences store as JSON text, one store transaction per save.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <string_view>

namespace game {

class SaveManager {
public:
    /// The preferences key of the game state.
    static constexpr const char* GameStateKey = "game_state_save";

    /// Writes the game state (loading it first if needed). False when the store failed to write
    /// (the text stays in memory and the next save retries it), or when the tree must not replace
    /// what the store holds (see GameStateManager::BeforeSave).
    static bool SaveGameState();

    /// Stores `obj` as JSON text under `key` and asks the store to write it to disk. T names itself
    /// in the log lines through its SaveTypeName: an info line once the store has written it, an
    /// error line when it has not.
    template <class T>
    static bool SaveToPlayerPrefs(const T& obj, std::string_view key) {
        // The text is written into the memory of the one stored before (handed back by the store),
        // so a save of a large state allocates nothing once the first has been made.
        engine::WriteJsonInto(_text, obj);
        engine::PlayerPrefs::ExchangeString(key, _text);
        if (!engine::PlayerPrefs::Save()) {
            engine::Log::Error(
                "Save {} by path = {} failed: the save stays in memory and the next save retries it",
                T::SaveTypeName, key);
            return false;
        }
        engine::Log::Info("Save {} by path = {}", T::SaveTypeName, key);
        return true;
    }

private:
    // The memory of the previous save's text (main loop only, as the store is).
    static inline std::string _text;
};

}  // namespace game
