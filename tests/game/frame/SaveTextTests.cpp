// The save text is written straight from the records; it must stay byte for byte the text the
// JSON library dumps from the order-keeping tree of the same records, as every earlier build
// stored it: on the shipped save fixtures and on a state holding a 10,000-object map snapshot.
#include "game/frame/SaveTestSupport.h"

#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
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

// The text as the tree-building writer of earlier builds stored it.
std::string TreeText(const GameState& state) {
    return ToJson(state).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

class SaveText : public game::test::SaveTest {};

TEST_F(SaveText, TheShippedFixturesReadBackAndWriteTheSameTextAsTheTreeWriter) {
    const std::filesystem::path source(SANDBOX_SOURCE_DIR);
    for (const char* fixture : {"tests/game/frame/data/game_state_full.json",
                                "tests/fuzz/corpus/save_fuzz/new_game.json",
                                "tests/fuzz/corpus/save_fuzz/played.json"}) {
        SCOPED_TRACE(fixture);
        const std::string text = ReadText(source / fixture);
        ASSERT_FALSE(text.empty());
        GameState state;
        LogCapture capture;
        ASSERT_TRUE(ReadJson(text, state, fixture));
        EXPECT_TRUE(capture.Lines().empty());
        const std::string written = WriteJson(state);
        EXPECT_EQ(written, TreeText(state));
        // The fixture's own members come out again, in its order, with its values.
        EXPECT_EQ(ordered_json::parse(written), ordered_json::parse(text));
    }
}

TEST_F(SaveText, TheStoredTextOfATenThousandObjectSnapshotIsTheTreeWritersText) {
    GameState& state = GameStateManager::GameState();
    state = FullGameState(4, 10000);
    // Object data as players' saves hold it: numbers in the current culture, odd names.
    ObjectSaveData& odd = state.SceneSaves.saves[0].objectDatas[9999];
    odd.name = "/Kiste \"groß\" (9999)\t";
    odd.data.Set("position", "1,5;-0,25;3");
    ASSERT_TRUE(SaveManager::SaveGameState());
    const std::string first = SavedText();
    EXPECT_EQ(first, TreeText(state));

    // The next save reuses the previous text's memory: what it stores is the new state whole,
    // with nothing left of the longer text before it.
    state.SceneSaves.saves[0].objectDatas.resize(3);
    state.StatisticState.LaunchCount = 99;
    ASSERT_TRUE(SaveManager::SaveGameState());
    const std::string second = SavedText();
    EXPECT_EQ(second, TreeText(state));
    EXPECT_LT(second.size(), first.size() / 100);

    // And the state read from it is the one saved.
    GameState read;
    ASSERT_TRUE(ReadJson(second, read));
    EXPECT_EQ(read, state);
}

}  // namespace
