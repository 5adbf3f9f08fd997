// The save text as players keep it: exact member order, every field written, and a save read
// back by a new process over the same store file.
#include "game/frame/SaveTestSupport.h"

#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace engine;
using namespace game;
using game::test::FullGameState;

namespace {

using ordered_json = nlohmann::ordered_json;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "data" / name;
}

// Every leaf of a JSON text by its path ("GeneralState.MusicOff", "SceneSaves.saves[0].name").
void Flatten(const ordered_json& node, const std::string& path, std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            Flatten(it.value(), path.empty() ? it.key() : path + "." + it.key(), out);
    } else if (node.is_array()) {
        out[path + "[]"] = std::to_string(node.size());
        for (size_t i = 0; i < node.size(); ++i) Flatten(node[i], path + "[" + std::to_string(i) + "]", out);
    } else {
        out[path] = node.dump();
    }
}

}  // namespace

TEST(SaveFormat, TheWrittenTextKeepsTheMemberOrderOfTheFixture) {
    GameState state = FullGameState();
    state.SceneSaves.saves[0].gameVersion = "1.0";  // the fixture does not follow the build's version
    const std::string expected = ReadText(DataFile("game_state_full.json"));
    ASSERT_FALSE(expected.empty()) << DataFile("game_state_full.json");
    EXPECT_EQ(WriteJson(state, 2) + "\n", expected);
    // The stored form is the same text on one line.
    EXPECT_EQ(WriteJson(state), ordered_json::parse(expected).dump());
}

TEST(SaveFormat, TheTopLevelMembersComeInTheirFixedOrder) {
    const ordered_json text = ordered_json::parse(WriteJson(GameState{}));
    std::vector<std::string> members;
    for (auto it = text.begin(); it != text.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"GeneralState", "StatisticState", "ABTestState",
                                                 "OwnershipState", "TutorialState", "ContentsState",
                                                 "SceneSaves", "InventoryState", "HideAndSeekState"}));
}

TEST(SaveFormat, TheFullTestStateDiffersFromANewOneInEveryField) {
    // Guards the round trip below: a field the full state left at its start value would pass it
    // even if it were never written.
    std::map<std::string, std::string> fresh, full;
    Flatten(ordered_json::parse(WriteJson(GameState{})), "", fresh);
    Flatten(ordered_json::parse(WriteJson(FullGameState())), "", full);
    ASSERT_FALSE(fresh.empty());
    for (const auto& [path, value] : fresh) {
        ASSERT_TRUE(full.count(path)) << path;
        EXPECT_NE(full[path], value) << path;
    }
    EXPECT_NE(FullGameState(1), FullGameState(2));
}

class SaveRoundTrip : public game::test::GameTest {};

TEST_F(SaveRoundTrip, ASavedStateReadsBackEqualInANewProcessOverTheSameStore) {
    engine::test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
    const GameState saved = FullGameState(3, 5);
    GameStateManager::GameState() = saved;
    ASSERT_TRUE(SaveManager::SaveGameState());

    // A new process: nothing in memory, the same file.
    PlayerPrefs::Reset();
    GameStateManager::Reset();
    PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
    LogCapture capture;
    const GameState& loaded = GameStateManager::GameState();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(loaded.GeneralState, saved.GeneralState);
    EXPECT_EQ(loaded.StatisticState, saved.StatisticState);
    EXPECT_EQ(loaded.ABTestState, saved.ABTestState);
    EXPECT_EQ(loaded.OwnershipState, saved.OwnershipState);
    EXPECT_EQ(loaded.TutorialState, saved.TutorialState);
    EXPECT_EQ(loaded.ContentsState, saved.ContentsState);
    EXPECT_EQ(loaded.SceneSaves, saved.SceneSaves);
    EXPECT_EQ(loaded.InventoryState, saved.InventoryState);
    EXPECT_EQ(loaded.HideAndSeekState, saved.HideAndSeekState);
    EXPECT_EQ(loaded, saved);
    // Looks-ups work on what was read.
    EXPECT_EQ(loaded.InventoryState.Items.Get("Coins"), 153.0);
    EXPECT_EQ(loaded.SceneSaves.saves[0].objectDatas[4].data.Get("ID"), "Crate");
    PlayerPrefs::Reset();
}
