#include "game/frame/save/GameStateManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/SaveManager.h"

namespace game {

GameState& GameStateManager::GameState() {
    if (!_gameState) {
        _gameState = Load();
        _gameState->SceneSaves.RemoveOldSaves();
    }
    return *_gameState;
}

std::unique_ptr<GameState> GameStateManager::Load() {
    auto state = std::make_unique<::game::GameState>();
    if (!engine::PlayerPrefs::HasKey(SaveManager::GameStateKey)) return state;
    const std::string text = engine::PlayerPrefs::GetString(SaveManager::GameStateKey);
    // Each member that does not fit is one warning and keeps its start value; only a text that is
    // not a JSON object at all fails here.
    engine::ReadContext ctx{SaveManager::GameStateKey};
    if (engine::ReadJson(text, *state, ctx)) return state;
    KeepBrokenText(text);
    return std::make_unique<::game::GameState>();
}

void GameStateManager::KeepBrokenText(const std::string& text) {
    std::string key = BrokenKey;
    for (int n = 2; engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetString(key) != text; ++n)
        key = std::string(BrokenKey) + "_" + std::to_string(n);
    engine::Log::Error(
        "GameStateManager: the stored game state cannot be read; it is kept under {} and a "
        "new game state starts",
        key);
    engine::PlayerPrefs::SetString(key, text);
    // On disk now, before any save of the new tree: if this fails, the copy stays pending and goes
    // with the next save's transaction, so it still reaches the disk no later than the new tree.
    engine::PlayerPrefs::Save();
}

}  // namespace game
