// Fuzzes the save text: each input is the stored game state, read the way the game reads it at
// start-up (GameStateManager from the preferences store) and written back by the game's save.
// What the game writes must read back as the same tree.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameModule.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    game::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlayerPrefs::Reset();  // the in-memory store
    game::GameStateManager::Reset();
    engine::PlayerPrefs::SetString(game::SaveManager::GameStateKey,
                                   std::string(reinterpret_cast<const char*>(data), size));
    const game::GameState first = game::GameStateManager::GameState();
    game::SaveManager::SaveGameState();
    const std::string written = engine::PlayerPrefs::GetString(game::SaveManager::GameStateKey);

    game::GameStateManager::Reset();
    const game::GameState second = game::GameStateManager::GameState();
    if (!(second == first)) {
        std::fprintf(stderr, "save_fuzz: the written save does not read back as the same tree:\n%s\n",
                     written.c_str());
        std::abort();
    }
    game::GameStateManager::Reset();
    return 0;
}
