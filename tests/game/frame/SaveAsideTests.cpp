// Writing the game state: the save's log lines, and stored texts read only in part or stored as
// something other than a text, which are copied aside before anything replaces them.
#include "game/frame/SaveTestSupport.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using namespace engine;
using namespace game;

namespace {

constexpr const char* kSaveLine = "Save Common.Save.GameState by path = game_state_save";

class SaveAside : public game::test::SaveTest {
protected:
    void Stored(const PrefsValue& value) { UseStore({{SaveManager::GameStateKey, value}}); }
    // Every key the store holds on "disk".
    std::vector<std::string> SavedKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : Store->Saved()) keys.push_back(key);
        return keys;
    }
    // The value of a key on "disk", none when it holds nothing.
    std::optional<PrefsValue> SavedValue(const std::string& key) const {
        auto it = Store->Saved().find(key);
        if (it == Store->Saved().end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace

TEST_F(SaveAside, ASaveIsLoggedOnlyOnceTheStoreHasWrittenIt) {
    GameStateManager::GameState().TutorialState.IsTutorLobbyCompleted = true;
    Store->SetFailSaves(true);
    {
        LogCapture capture;
        EXPECT_FALSE(SaveManager::SaveGameState());
        EXPECT_TRUE(capture.Texts(LogLevel::Info).empty());
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "Preferences could not be saved to memory: simulated disk error",
                std::string(kSaveLine) + " failed: the save stays in memory and the next save retries it"}));
        EXPECT_EQ(Store->SaveCount(), 0);
    }
    Store->SetFailSaves(false);
    LogCapture capture;
    EXPECT_TRUE(SaveManager::SaveGameState());
    EXPECT_EQ(capture.Texts(LogLevel::Info), std::vector<std::string>{kSaveLine});
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_EQ(SavedText(), WriteJson(GameStateManager::GameState()));
    EXPECT_NE(SavedText().find(R"("IsTutorLobbyCompleted":true)"), std::string::npos);
}

TEST_F(SaveAside, APartlyReadSaveIsKeptAsideOnceBeforeTheFirstSaveReplacesIt) {
    struct Case {
        const char* Text;
        const char* What;
    };
    const Case cases[] = {
        {R"({"GeneralState": {"MusicOff": "yes", "SoundsOff": true}})", "a member of the wrong type"},
        {R"({"GeneralState": {"SoundsOff": true}, "StatisticState": {"LaunchCount": 1e10}})",
         "a 32-bit int out of range"},
        {R"({"GeneralState": {"SoundsOff": true}, "StatisticState": {"InstallDate": 99999999999999999999}})",
         "a huge integer"},
        {R"({"GeneralState": {"SoundsOff": true}, "StatisticState": {"TotalTimeInGameInSeconds": 1e39}})",
         "a float out of range"},
        {R"({"GeneralState": {"SoundsOff": true}, "OwnershipState": {"OwnedWeapons": ["Axe", 4]}})",
         "an array element of the wrong type"},
        {R"({"GeneralState": {"SoundsOff": true}, "InventoryState": {"Items": {"_keys": ["Coins"], "_values": ["x"]}}})",
         "a dictionary value of the wrong type"},
        {R"({"GeneralState": {"SoundsOff": true}, "TutorialState": 5})", "a record that is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string text = c.Text;
        GameStateManager::Reset();
        Stored(text);
        const GameState& state = GameStateManager::GameState();
        EXPECT_TRUE(state.GeneralState.SoundsOff);  // the rest of the text is read as before
        EXPECT_EQ(SavedKeys(), std::vector<std::string>{"game_state_save"});  // no copy before a save

        LogCapture capture;
        ASSERT_TRUE(SaveManager::SaveGameState());
        EXPECT_TRUE(capture.Has(LogLevel::Warning,
                                "GameStateManager: the stored game state was read only in part; it is kept "
                                "under game_state_save_broken before this save replaces it"));
        EXPECT_EQ(Store->SaveCount(), 1);  // the copy and the new text in one transaction
        EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"game_state_save", "game_state_save_broken"}));
        EXPECT_EQ(SavedValue(GameStateManager::BrokenKey), std::optional(PrefsValue(text)));
        EXPECT_EQ(SavedText(), WriteJson(state));

        // A second save replaces the new text only; the copy is made once.
        Facade::State().TutorialState.IsTutorIngame2Completed = true;
        capture.Clear();
        ASSERT_TRUE(SaveManager::SaveGameState());
        EXPECT_TRUE(capture.Texts(LogLevel::Warning).empty());
        EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"game_state_save", "game_state_save_broken"}));
        EXPECT_EQ(SavedValue(GameStateManager::BrokenKey), std::optional(PrefsValue(text)));
        EXPECT_NE(SavedText().find(R"("IsTutorIngame2Completed":true)"), std::string::npos);
    }
}

TEST_F(SaveAside, AWhollyReadSaveIsReplacedWithoutACopy) {
    const std::string text = WriteJson(game::test::FullGameState(2));
    Stored(text);
    EXPECT_EQ(GameStateManager::GameState(), game::test::FullGameState(2));
    LogCapture capture;
    ASSERT_TRUE(SaveManager::SaveGameState());
    EXPECT_TRUE(capture.Texts(LogLevel::Warning).empty());
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{"game_state_save"});
}

TEST_F(SaveAside, TheCopyOfAPartlyReadSaveGoesWithTheFirstSaveThatSucceeds) {
    const std::string text = R"({"StatisticState": {"LaunchCount": "three", "RateUsReviewCount": 2}})";
    Stored(text);
    EXPECT_EQ(GameStateManager::GameState().StatisticState.RateUsReviewCount, 2);
    Store->SetFailSaves(true);
    EXPECT_FALSE(SaveManager::SaveGameState());
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{"game_state_save"});
    EXPECT_EQ(SavedText(), text);  // neither reached the disk
    Store->SetFailSaves(false);
    LogCapture capture;
    ASSERT_TRUE(SaveManager::SaveGameState());
    EXPECT_TRUE(capture.Texts(LogLevel::Warning).empty());  // announced with the first attempt
    EXPECT_EQ(SavedValue(GameStateManager::BrokenKey), std::optional(PrefsValue(text)));
    EXPECT_EQ(SavedText(), WriteJson(GameStateManager::GameState()));
}

TEST_F(SaveAside, APartlyReadSaveNeverReplacesAnEarlierCopy) {
    const std::string text = R"({"ABTestState": {"AmplitudeIndex": 1e10}})";
    UseStore({{SaveManager::GameStateKey, text}, {GameStateManager::BrokenKey, std::string("{older")}});
    GameStateManager::GameState();
    LogCapture capture;
    ASSERT_TRUE(SaveManager::SaveGameState());
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "it is kept under game_state_save_broken_2 before"));
    EXPECT_EQ(SavedValue("game_state_save_broken"), std::optional(PrefsValue(std::string("{older"))));
    EXPECT_EQ(SavedValue("game_state_save_broken_2"), std::optional(PrefsValue(text)));
}

TEST_F(SaveAside, AStoredValueThatIsNotATextIsKeptAsideAsItIsAndANewStateStarts) {
    for (const PrefsValue& value : {PrefsValue(int32_t{5}), PrefsValue(2.5f)}) {
        SCOPED_TRACE(static_cast<int>(TypeOf(value)));
        GameStateManager::Reset();
        Stored(value);
        LogCapture capture;
        EXPECT_EQ(GameStateManager::GameState(), GameState{});
        EXPECT_TRUE(capture.Has(LogLevel::Error,
                                "GameStateManager: the stored game state cannot be read; it is kept under "
                                "game_state_save_broken and a new game state starts"));
        EXPECT_EQ(SavedValue(GameStateManager::BrokenKey), value);  // on disk already
        ASSERT_TRUE(SaveManager::SaveGameState());
        EXPECT_EQ(SavedValue(GameStateManager::BrokenKey), value);
        EXPECT_EQ(SavedText(), WriteJson(GameState{}));
    }
}

// Rows that no save of ours writes, put into a real store by another program.
TEST(SaveAsideInStore, RowsThatAreNoTextAreKeptAsideBeforeANewSaveReplacesThem) {
    struct Case {
        const char* Row;  // the type and value columns, as SQL
        PrefsValue Kept;  // what the copy holds
        bool NewState;    // the row could not be read at all
    };
    const Case cases[] = {
        {"'string', x'00ff7b22'", std::string("\0\xff{\"", 4), true},
        {"'string', 42", std::string("42"), true},
        {"'int', 7", int32_t{7}, true},
        {"'int', 'seven'", std::string("seven"), true},
        // A text stored as a blob still reads; what did not fit is kept as with any partial read.
        {"'string', CAST('{\"GeneralState\": {\"MusicOff\": 3, \"SoundsOff\": true}}' AS BLOB)",
         std::string(R"({"GeneralState": {"MusicOff": 3, "SoundsOff": true}})"), false},
    };
    Log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        engine::test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        SqlitePrefsBackend(path).Load();  // a new, empty store
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("INSERT INTO prefs VALUES ('game_state_save', ") + c.Row + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);

        PlayerPrefs::Reset();
        GameStateManager::Reset();
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
        const GameState& state = GameStateManager::GameState();
        EXPECT_EQ(state.GeneralState.SoundsOff, !c.NewState);
        GameStateManager::GameState().TutorialState.IsTutorLobbyCompleted = true;
        ASSERT_TRUE(SaveManager::SaveGameState());

        const PrefsMap stored = SqlitePrefsBackend(path).Load();
        ASSERT_EQ(stored.count(GameStateManager::BrokenKey), 1u);
        EXPECT_EQ(stored.at(GameStateManager::BrokenKey), c.Kept);
        EXPECT_EQ(stored.at(SaveManager::GameStateKey), PrefsValue(WriteJson(state)));
        EXPECT_EQ(stored.size(), 2u);
    }
    PlayerPrefs::Reset();
    GameStateManager::Reset();
    Log::SetConsoleEnabled(true);
}
