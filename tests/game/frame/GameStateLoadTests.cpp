// Reading the game state from the store: first start, version upgrade, lenient members and a
// stored text that cannot be read.
#include "game/frame/SaveTestSupport.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveUpdater.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class GameStateLoad : public game::test::SaveTest {
protected:
    // Starts the store holding this game state text.
    void Stored(const std::string& text) { UseStore({{SaveManager::GameStateKey, text}}); }
};

}  // namespace

TEST_F(GameStateLoad, AFirstStartGivesTheStartValuesAndWritesNothing) {
    LogCapture capture;
    GameState& state = Facade::State();
    EXPECT_EQ(&state, &GameStateManager::GameState());
    EXPECT_EQ(state, GameState{});
    EXPECT_EQ(state.GeneralState.CurrentSaveVersion, 1);
    EXPECT_EQ(state.ABTestState.AmplitudeIndex, -1);
    SaveUpdater::TryUpdateSave();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveManager::GameStateKey));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(Store->SaveCount(), 0);
}

TEST_F(GameStateLoad, TheVersionUpgradeTakesOldSavesToOneAndLogsLaterOnes) {
    struct Case {
        int Stored;
        int InMemory;
        bool Logged;
    };
    for (Case c :
         {Case{1, 1, false}, Case{0, 1, false}, Case{-4, 1, false}, Case{2, 2, true}, Case{7, 7, true}}) {
        SCOPED_TRACE(c.Stored);
        GameStateManager::Reset();
        Stored(R"({"GeneralState": {"CurrentSaveVersion": )" + std::to_string(c.Stored) +
               R"(, "MusicOff": true}, "ABTestState": {"AmplitudeIndex": 3}})");
        LogCapture capture;
        SaveUpdater::TryUpdateSave();
        const GameState& state = GameStateManager::GameState();
        EXPECT_EQ(state.GeneralState.CurrentSaveVersion, c.InMemory);
        EXPECT_EQ(capture.Has(LogLevel::Error, "Need realize Updater to new version"), c.Logged);
        EXPECT_EQ(capture.Lines().size(), c.Logged ? 1u : 0u);
        // The rest of the tree is as read, and the store is untouched until the next save.
        EXPECT_TRUE(state.GeneralState.MusicOff);
        EXPECT_EQ(state.ABTestState.AmplitudeIndex, 3);
        EXPECT_EQ(Store->SaveCount(), 0);
        ASSERT_TRUE(SaveManager::SaveGameState());
        EXPECT_NE(SavedText().find(R"("CurrentSaveVersion":)" + std::to_string(c.InMemory) + ","),
                  std::string::npos);
    }
}

TEST_F(GameStateLoad, MissingMembersKeepTheirStartValues) {
    struct Case {
        const char* Text;
        const char* What;
    };
    const Case cases[] = {
        {R"({"GeneralState": {"SoundsOff": true}})", "no TutorialState"},
        {R"({"TutorialState": {}, "GeneralState": {"SoundsOff": true}})", "empty TutorialState"},
        {R"({"GeneralState": {"SoundsOff": true}, "TutorialState": {"IsTutorLobbyCompleted": false}})",
         "one flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        GameStateManager::Reset();
        Stored(c.Text);
        LogCapture capture;
        const GameState& state = GameStateManager::GameState();
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_TRUE(state.GeneralState.SoundsOff);
        EXPECT_EQ(state.TutorialState, TutorialState{});
        EXPECT_FALSE(state.TutorialState.IsClickSelectObjectCompleted ||
                     state.TutorialState.IsTutorIngame2Completed ||
                     state.TutorialState.IsTutorLobbyCompleted);
        EXPECT_EQ(state.GeneralState.CurrentSaveVersion, 1);  // missing too: the start value
        EXPECT_EQ(state.ABTestState.AmplitudeIndex, -1);
    }
}

TEST_F(GameStateLoad, WrongTypesAndNullsWarnAndKeepTheStartValueWhileUnknownMembersAreIgnored) {
    struct Case {
        const char* Text;
        int Warnings;
    };
    const Case cases[] = {
        {R"({"GeneralState": {"MusicOff": "yes", "SoundsOff": true}})", 1},
        {R"({"GeneralState": {"MusicOff": null, "SoundsOff": true}})", 1},
        {R"({"GeneralState": {"SoundsOff": true}, "TutorialState": 5, "ABTestState": null})", 2},
        {R"({"GeneralState": {"SoundsOff": true, "NewFlag": 3}, "FutureState": {"x": 1}})", 0},
        {R"({"GeneralState": {"SoundsOff": true}, "OwnershipState": {"OwnedWeapons": ["Axe", 4]}})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        GameStateManager::Reset();
        Stored(c.Text);
        LogCapture capture;
        const GameState& state = GameStateManager::GameState();
        EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), static_cast<size_t>(c.Warnings));
        EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(state.GeneralState.SoundsOff);
        EXPECT_FALSE(state.GeneralState.MusicOff);
        EXPECT_EQ(state.TutorialState, TutorialState{});
        EXPECT_EQ(state.ABTestState.AmplitudeIndex, -1);
        EXPECT_FALSE(PlayerPrefs::HasKey(GameStateManager::BrokenKey));
    }
}

TEST_F(GameStateLoad, AnUnreadableTextIsKeptAsideOnDiskBeforeANewTreeStarts) {
    const char* texts[] = {
        R"({"GeneralState": {"MusicOff": true)", "", "[1, 2]", "null", "\"text\"", "not json",
        // Numbers no double holds, wherever they stand: the JSON library cannot read the text.
        R"({"GeneralState": {"MusicOff": true}, "StatisticState": {"LaunchCount": 1e400}})",
        R"({"GeneralState": {"MusicOff": true}, "OwnershipState": {"OwnedWeapons": ["Axe", -1e400]}})",
        R"({"SceneSaves": {"saves": [{"sceneName": "Forest", "gameVersion": 1E999}]}})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        GameStateManager::Reset();
        Stored(text);
        LogCapture capture;
        const GameState& state = GameStateManager::GameState();
        EXPECT_EQ(state, GameState{});
        const bool overflow = std::string_view(text).find("e400") != std::string_view::npos ||
                              std::string_view(text).find("E999") != std::string_view::npos;
        EXPECT_EQ(capture.HasContaining(LogLevel::Error,
                                        "game_state_save: unreadable JSON: number overflow parsing"),
                  overflow);
        EXPECT_TRUE(capture.Has(LogLevel::Error,
                                "GameStateManager: the stored game state cannot be read; it is kept under "
                                "game_state_save_broken and a new game state starts"));
        // Already on disk: no later save of the new tree can be the only copy.
        auto broken = Store->Saved().find(GameStateManager::BrokenKey);
        ASSERT_NE(broken, Store->Saved().end());
        EXPECT_EQ(std::get<std::string>(broken->second), text);
        EXPECT_EQ(SavedText(), text);  // the original stays until the next auto-save
        ASSERT_TRUE(SaveManager::SaveGameState());
        EXPECT_EQ(std::get<std::string>(Store->Saved().at(GameStateManager::BrokenKey)), text);
    }
}

TEST_F(GameStateLoad, AnotherUnreadableTextNeverReplacesAnEarlierCopy) {
    UseStore({{SaveManager::GameStateKey, std::string("{broken 2")},
              {GameStateManager::BrokenKey, std::string("{broken 1")}});
    LogCapture capture;
    GameStateManager::GameState();
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "kept under game_state_save_broken_2"));
    EXPECT_EQ(std::get<std::string>(Store->Saved().at("game_state_save_broken")), "{broken 1");
    EXPECT_EQ(std::get<std::string>(Store->Saved().at("game_state_save_broken_2")), "{broken 2");

    // The same text met again (the new tree was never saved) is not copied twice.
    GameStateManager::Reset();
    PlayerPrefs::UseBackend(std::make_unique<MemoryPrefsBackend>(Store->Saved()));
    capture.Clear();
    GameStateManager::GameState();
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "kept under game_state_save_broken_2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("game_state_save_broken_3"));
}

TEST_F(GameStateLoad, LoadingDropsSceneSavesOfOtherVersions) {
    const std::string version = Application::Version();
    Stored(R"({"SceneSaves": {"saves": [
        {"sceneName": "Forest", "gameVersion": "0.0.1"},
        {"sceneName": "Desert", "gameVersion": ")" +
           version + R"("},
        {"sceneName": "Lake", "gameVersion": ""},
        {"sceneName": "Lake", "gameVersion": ")" +
           version + R"("}]}})");
    const auto& saves = GameStateManager::GameState().SceneSaves.saves;
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].sceneName, "Desert");
    EXPECT_EQ(saves[1].sceneName, "Lake");
}
