// A preferences store that cannot be read when the game starts (held by a second copy of the game
// or a backup tool, or an I/O error): the game plays on in memory and never writes its new state
// over the player's stored one.
#include "game/frame/SaveTestSupport.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/save/GameStateManager.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using game::test::FullGameState;

namespace {

constexpr const char* kStartedBlank =
    "GameStateManager: the preferences store cannot be read; a new game state starts in memory and is not "
    "saved over the stored one";
constexpr const char* kStoredKept =
    "GameStateManager: the preferences store can be read now and holds a game state; it is kept for the next "
    "start and this run's game state is not saved";

class LockedStore : public game::test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        AddBootWithAutoSave();
    }
    // Starts the store as an earlier run left it, but unreadable until Unlock.
    void UseLockedStore(PrefsMap saved) {
        auto backend = std::make_unique<MemoryPrefsBackend>(std::move(saved));
        Store = backend.get();
        Store->SetFailLoads(true);
        PlayerPrefs::UseBackend(std::move(backend));
    }
    void Unlock() { Store->SetFailLoads(false); }
    // Plays 11 s and then loses focus: an auto-save occasion.
    void PlayAndLoseFocus() {
        Frame(704);
        Application::SimulateFocus(false);
        Application::SimulateFocus(true);
    }
    void Quit() {
        Application::Quit();
        Frame();
    }
    const std::string _realSave = WriteJson(FullGameState(1));
};

}  // namespace

TEST_F(LockedStore, AStoreThatStaysUnreadableIsNeverWrittenAndLogsOneError) {
    LogCapture capture;
    UseLockedStore({{SaveManager::GameStateKey, _realSave}});
    Loop->Boot("Boot");
    EXPECT_EQ(GameStateManager::GameState(), GameState{});
    EXPECT_TRUE(capture.Has(LogLevel::Warning, kStartedBlank));
    Facade::State().TutorialState.IsTutorLobbyCompleted = true;
    PlayAndLoseFocus();
    PlayAndLoseFocus();
    Quit();
    EXPECT_TRUE(Loop->QuitSent());
    EXPECT_EQ(Store->SaveCount(), 0);
    EXPECT_EQ(SavedText(), _realSave);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);  // the store's own line at start-up
    EXPECT_FALSE(capture.HasContaining(LogLevel::Info, "Save Common.Save.GameState"));
}

TEST_F(LockedStore, WhenTheStoreCanBeReadAgainItsSaveWinsOverTheBlankState) {
    struct Case {
        const char* What;
        bool Stored;         // the store holds a game state
        int UnlockAfter;     // auto-save occasions that fail before the lock goes (0: before first use)
        bool ReadsStored;    // the game plays on the stored state
        bool WritesThisRun;  // this run's state reaches the store
    };
    const Case cases[] = {
        {"unlocked before the state is first used", true, 0, true, true},
        {"unlocked after one occasion", true, 1, false, false},
        {"unlocked after two occasions", true, 2, false, false},
        {"a first start, unlocked after one occasion", false, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        SetUp();
        PrefsMap saved;
        if (c.Stored) saved.emplace(SaveManager::GameStateKey, _realSave);
        UseLockedStore(saved);
        if (c.UnlockAfter == 0) Unlock();
        LogCapture capture;
        Loop->Boot("Boot");
        EXPECT_EQ(GameStateManager::GameState() == FullGameState(1), c.ReadsStored);
        EXPECT_EQ(capture.Has(LogLevel::Warning, kStartedBlank), c.UnlockAfter > 0);
        Facade::State().StatisticState.RateUsReviewCount = 1234;  // this run's progress
        for (int i = 0; i < c.UnlockAfter; ++i) PlayAndLoseFocus();
        EXPECT_EQ(Store->SaveCount(), 0);
        Unlock();
        PlayAndLoseFocus();
        Quit();

        EXPECT_EQ(Store->SaveCount() > 0, c.WritesThisRun);
        EXPECT_EQ(capture.Has(LogLevel::Warning, kStoredKept), c.Stored && !c.ReadsStored);
        if (c.WritesThisRun)
            EXPECT_EQ(SavedText(), WriteJson(GameStateManager::GameState()));
        else
            EXPECT_EQ(SavedText(), _realSave);
        EXPECT_EQ(SavedText().find(R"("RateUsReviewCount":1234)") != std::string::npos, c.WritesThisRun);
        // Once the store is known to hold a save this run did not start from, saves stop reading it.
        if (c.Stored && !c.ReadsStored) {
            const int loads = Store->LoadCount();
            EXPECT_FALSE(SaveManager::SaveGameState());
            EXPECT_EQ(Store->LoadCount(), loads);
        }
    }
}

// The same with the real store, locked by another process for the first part of the run.
TEST(LockedSqliteStore, TheStoreHoldsThePlayersSaveAfterARunThatStartedWhileItWasLocked) {
    Log::SetConsoleEnabled(false);
    for (const bool unlockBeforeFirstUse : {false, true}) {
        SCOPED_TRACE(unlockBeforeFirstUse ? "unlocked before first use" : "unlocked mid-run");
        engine::test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
        GameStateManager::GameState() = FullGameState(1);
        ASSERT_TRUE(SaveManager::SaveGameState());
        PlayerPrefs::Reset();  // closes the store before the fork
        GameStateManager::Reset();

        engine::test::LockHolder other(
            path, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE prefs SET value = 4");
        ASSERT_TRUE(other.Holding());
        const std::string bytes = engine::test::ReadFile(path);
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
        EXPECT_FALSE(PlayerPrefs::IsStoreRead());
        if (unlockBeforeFirstUse) other.Release();
        GameState& state = GameStateManager::GameState();
        EXPECT_EQ(state == FullGameState(1), unlockBeforeFirstUse);
        state.StatisticState.LaunchCount = 77;
        if (!unlockBeforeFirstUse) {
            EXPECT_FALSE(SaveManager::SaveGameState());
            EXPECT_FALSE(SaveManager::SaveGameState());
            EXPECT_TRUE(engine::test::ReadFile(path) == bytes);
            other.Release();
        }
        EXPECT_EQ(SaveManager::SaveGameState(), unlockBeforeFirstUse);  // the quit save
        EXPECT_TRUE(dir.Entries("prefs.db.corrupt").empty());

        // The next start reads the player's save, with this run's change only if it started from it.
        PlayerPrefs::Reset();
        GameStateManager::Reset();
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
        GameState expected = FullGameState(1);
        if (unlockBeforeFirstUse) expected.StatisticState.LaunchCount = 77;
        EXPECT_EQ(GameStateManager::GameState(), expected);
        EXPECT_FALSE(PlayerPrefs::HasKey(GameStateManager::BrokenKey));
        PlayerPrefs::Reset();
        GameStateManager::Reset();
    }
    Log::SetConsoleEnabled(true);
}
