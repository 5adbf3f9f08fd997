// Killing the game while it saves its state must leave a whole state that reads back, never a
// torn or lost one.
#include "game/frame/SaveTestSupport.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/frame/save/GameStateManager.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

using namespace engine;
using namespace game;
using game::test::FullGameState;

namespace {

constexpr int kObjects = 100;

// State k carries k in its launch count; FullGameState(k) differs from every other k everywhere.
int StateNumber(const GameState& state) {
    return state.StatisticState.LaunchCount - 3;
}

// Opens the store as a new process would and loads the game state from it.
const GameState& LoadAsNewProcess(const std::string& path) {
    PlayerPrefs::Reset();
    GameStateManager::Reset();
    PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
    return GameStateManager::GameState();
}

// The child: continues from the state on disk and saves states k+1, k+2, ... through the game's own
// save until killed, telling the parent of each completed save.
[[noreturn]] void SaveStatesForever(const std::string& path, int readyFd) {
    Log::SetConsoleEnabled(false);
    const bool stored = (LoadAsNewProcess(path), PlayerPrefs::HasKey(SaveManager::GameStateKey));
    int k = stored ? StateNumber(GameStateManager::GameState()) : 0;
    (void)!::write(readyFd, "r", 1);
    for (;;) {
        GameStateManager::GameState() = FullGameState(++k, kObjects);
        if (!SaveManager::SaveGameState()) ::_exit(3);
        (void)!::write(readyFd, "s", 1);
    }
}

}  // namespace

TEST(SaveKill, KillingTheGameWhileItSavesAlwaysLeavesOneOfTheSavedStates) {
    Log::SetConsoleEnabled(false);
    engine::test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::mt19937 random(20261226u);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    constexpr int kRounds = 60;
    int lastK = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::Reset();  // no store connection crosses the fork
        // One to three saves complete for sure; the kill falls somewhere in the ones after.
        const int completed = 1 + round % 3;
        engine::test::KillWriterDuringASave([&](int fd) { SaveStatesForever(path, fd); }, completed,
                                            std::chrono::microseconds(delayUs(random)));
        if (HasFatalFailure()) return;

        LogCapture capture;
        const GameState& loaded = LoadAsNewProcess(path);
        const int k = StateNumber(loaded);
        ASSERT_TRUE(capture.Lines().empty()) << capture.Lines()[0].Text;
        ASSERT_FALSE(PlayerPrefs::HasKey(GameStateManager::BrokenKey));
        ASSERT_GE(k, lastK + completed) << "a completed save was lost";
        ASSERT_EQ(loaded, FullGameState(k, kObjects)) << "the state read is not the one saved as " << k;
        lastK = k;
        ASSERT_TRUE(dir.Entries("prefs.db.corrupt").empty());
    }
    PlayerPrefs::Reset();
    GameStateManager::Reset();
    std::cerr << "[ info ] " << kRounds << " rounds, last state " << lastK << "\n";
    Log::SetConsoleEnabled(true);
}
