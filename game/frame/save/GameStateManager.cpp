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

void GameStateManager::Reset() {
    _gameState.reset();
    _startedWithoutStore = false;
    _keepsStoredState = false;
    _partlyReadText.reset();
}

std::unique_ptr<GameState> GameStateManager::Load() {
    auto state = std::make_unique<::game::GameState>();
    // One more try before the tree is made (a lock held for a moment at start-up is over by now
    // more often than not); after that, only the saves retry.
    if (!engine::PlayerPrefs::IsStoreRead() && !engine::PlayerPrefs::RetryStoreRead()) {
        _startedWithoutStore = true;
        engine::Log::Warning(
            "GameStateManager: the preferences store cannot be read; a new game state starts in memory and "
            "is not saved over the stored one");
        return state;
    }
    const engine::PrefsValue* stored = engine::PlayerPrefs::Find(SaveManager::GameStateKey);
    if (!stored) return state;
    // Each member that does not fit is one warning and keeps its start value; only a value that is
    // not a text, or a text that is not a JSON object at all, fails here.
    const std::string* text = std::get_if<std::string>(stored);
    engine::ReadContext ctx{SaveManager::GameStateKey};
    if (!text || !engine::ReadJson(*text, *state, ctx)) {
        engine::Log::Error(
            "GameStateManager: the stored game state cannot be read; it is kept under {} and a new game "
            "state starts",
            KeepAside(*stored));
        // On disk now, before any save of the new tree: if this fails, the copy stays pending and
        // goes with the next save's transaction, so it still reaches the disk no later than the tree.
        engine::PlayerPrefs::Save();
        return std::make_unique<::game::GameState>();
    }
    // The members that did not fit would be lost to the first save: it keeps the text first.
    if (ctx.Warnings > 0 || ctx.Errors > 0) _partlyReadText = *text;
    return state;
}

bool GameStateManager::BeforeSave() {
    GameState();
    if (_keepsStoredState) return false;
    if (_startedWithoutStore) {
        if (!engine::PlayerPrefs::RetryStoreRead()) return false;
        if (engine::PlayerPrefs::HasKey(SaveManager::GameStateKey)) {
            // This tree never saw the stored one, so it must not replace it. Taking the stored one
            // up now would pull the records from under the systems that hold them; the next start
            // reads it instead, and what this run changed is not saved.
            _keepsStoredState = true;
            engine::Log::Warning(
                "GameStateManager: the preferences store can be read now and holds a game state; it is "
                "kept for the next start and this run's game state is not saved");
            return false;
        }
        _startedWithoutStore = false;  // nothing stored to lose: the tree is written as on a first start
    }
    if (_partlyReadText) {
        // Goes to the store in the same transaction as the tree that replaces the text.
        engine::Log::Warning(
            "GameStateManager: the stored game state was read only in part; it is kept under {} before "
            "this save replaces it",
            KeepAside(*_partlyReadText));
        _partlyReadText.reset();
    }
    return true;
}

std::string GameStateManager::KeepAside(const engine::PrefsValue& stored) {
    std::string key = BrokenKey;
    for (int n = 2;; ++n) {
        const engine::PrefsValue* held = engine::PlayerPrefs::Find(key);
        if (!held || *held == stored) break;
        key = std::string(BrokenKey) + "_" + std::to_string(n);
    }
    engine::PlayerPrefs::SetValue(key, stored);
    return key;
}

}  // namespace game
