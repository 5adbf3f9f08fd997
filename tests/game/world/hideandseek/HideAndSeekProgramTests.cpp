// The shipped hide-and-seek scene run headless through the program: the Seek button is found by
// its place on the screen in the scene dump, a scripted click presses it, and after the
// countdown and the round the room is loaded beside the mode scene and the end screen is open.
#include "../../ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;
using game::test::FindDumpedObject;

std::string TextOf(const json& object) {
    for (const json& fields : object["fields"])
        if (fields.is_object() && fields.contains("text")) return fields["text"].get<std::string>();
    return "";
}

}  // namespace

TEST(HideAndSeekProgram, ClickingSeekLoadsTheRoomBesideTheModeAndTheRoundEndsOnTheEndScreen) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("hide-and-seek");

    const game::test::ProgramResult choice =
        game::test::RunProgramIn(folder, {"HideAndSeek", 30, ""}, "choice.txt");
    ASSERT_TRUE(choice.Dump.is_object()) << choice.Output;
    EXPECT_EQ(choice.Dump["scenes"], json::array({"HideAndSeek"}));
    const json* room = FindDumpedObject(choice.Dump, "UI_HS_SelectGame(Clone)/Panel/RoomName");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(TextOf(*room), "Hall");
    const json* seek = FindDumpedObject(choice.Dump, "RoleButtons/SeekButton");
    ASSERT_NE(seek, nullptr);
    const json& rect = (*seek)["screenRect"];
    ASSERT_TRUE(rect.is_array()) << seek->dump();
    const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double y = rect[1].get<double>() + rect[3].get<double>() / 2;

    const std::filesystem::path script = folder / "click_seek.json";
    std::ofstream(script) << json::array(
        {{{"frame", 40}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "down"}}}},
         {{"frame", 41}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "up"}}}}});
    // 40 frames of choice, a few of loading, 5 s of countdown and 60 s of round.
    const game::test::ProgramResult round =
        game::test::RunProgramIn(folder, {"HideAndSeek", 40 + 8 + 65 * 64, script.string()}, "round.txt");
    ASSERT_TRUE(round.Dump.is_object()) << round.Output;
    EXPECT_EQ(round.Dump["activeScene"], "HideAndSeek");
    EXPECT_EQ(round.Dump["scenes"], json::array({"HideAndSeek", "Room_Hall"}));
    const json* end = FindDumpedObject(round.Dump, "UI_HS_EndGame(Clone)");
    ASSERT_NE(end, nullptr) << round.Output;
    EXPECT_TRUE((*end)["activeInHierarchy"].get<bool>());
    const json* reason = FindDumpedObject(round.Dump, "UI_HS_EndGame(Clone)/Panel/MonsterPanel/Reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(TextOf(*reason), "Time Is Up!");  // no survivor was caught
    EXPECT_EQ(round.Output.find("[error]"), std::string::npos) << round.Output;
}
