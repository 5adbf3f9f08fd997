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

    /// Writes the game state (loading it first if needed). False when the store failed to write;
    /// the text stays in memory and the next save retries it.
    static bool SaveGameState();

    /// Stores `obj` as JSON text under `key` and asks the store to write it to disk. T names itself
    /// in the log line through its SaveTypeName.
    template <class T>
    static bool SaveToPlayerPrefs(const T& obj, std::string_view key) {
        engine::PlayerPrefs::SetString(key, engine::WriteJson(obj));
        const bool saved = engine::PlayerPrefs::Save();
        engine::Log::Info("Save {} by path = {}", T::SaveTypeName, key);
        return saved;
    }
};

}  // namespace game
