// The test room played through the program as a survivor: a scripted click on Hide, the console
// straight ahead worked on by looking at it, then W held through the unlocked exit. The round ends
// on the end screen and the survivor win of that room is in the save the quit writes.
#include "../../ProgramRunSupport.h"
#include "engine/prefs/SqlitePrefsBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;
using game::test::ContentWithOnlyChapter;
using game::test::FindDumpedObject;

}  // namespace

TEST(HideAndSeekTestRoom, ASurvivorFinishesTheConsoleUnlocksTheExitWalksOutAndTheWinIsSaved) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("hide-and-seek-test-room");
    const std::string content = ContentWithOnlyChapter(folder, "HideAndSeek/ChapterTest").string();

    const game::test::ProgramResult choice =
        game::test::RunProgramIn(folder, {"HideAndSeek", 30, ""}, "choice.txt", content);
    ASSERT_TRUE(choice.Dump.is_object()) << choice.Output;
    const json* hide = FindDumpedObject(choice.Dump, "RoleButtons/HideButton");
    ASSERT_NE(hide, nullptr);
    const json& rect = (*hide)["screenRect"];
    ASSERT_TRUE(rect.is_array()) << hide->dump();
    const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double y = rect[1].get<double>() + rect[3].get<double>() / 2;

    // The click at frame 40; a few frames of loading and 1 s of countdown, with the console in
    // view from the spawn; 5 s on it and a little more; then W for 2 s.
    const std::filesystem::path script = folder / "survive.json";
    std::ofstream(script) << json::array(
        {{{"frame", 40}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "down"}}}},
         {{"frame", 41}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "up"}}}},
         {{"frame", 560}, {"down", {"W"}}},
         {{"frame", 688}, {"up", {"W"}}}});
    const game::test::ProgramResult round =
        game::test::RunProgramIn(folder, {"HideAndSeek", 760, script.string()}, "round.txt", content);
    ASSERT_TRUE(round.Dump.is_object()) << round.Output;
    EXPECT_EQ(round.Dump["scenes"], json::array({"HideAndSeek", "Room_Test"}));
    const json* end = FindDumpedObject(round.Dump, "UI_HS_EndGame(Clone)");
    ASSERT_NE(end, nullptr) << round.Output;
    EXPECT_TRUE((*end)["activeInHierarchy"].get<bool>()) << round.Output;
    EXPECT_EQ(round.Output.find("[error]"), std::string::npos) << round.Output;

    const engine::PrefsMap stored =
        engine::SqlitePrefsBackend((round.DataDir() / "prefs.db").string()).Load();
    ASSERT_EQ(stored.count("game_state_save"), 1u);
    const json state = json::parse(std::get<std::string>(stored.at("game_state_save")));
    const json& chapters = state.at("HideAndSeekState").at("ChapterStates");
    ASSERT_EQ(chapters.at("_keys"), json::array({"chapter_test"}));
    const json& rooms = chapters.at("_values").at(0).at("RoomStates");
    ASSERT_EQ(rooms.at("_keys"), json::array({"test_room"}));
    EXPECT_EQ(rooms.at("_values").at(0).at("WasSurvivorWin"), true);
    EXPECT_EQ(rooms.at("_values").at(0).at("WasMonsterWin"), false);
}
