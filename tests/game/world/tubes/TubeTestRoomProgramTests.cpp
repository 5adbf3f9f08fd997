// The tube test room through the program: a survivor clicks Hide and does nothing else; the tube
// 3 m ahead of the spawn is in view, so the ride starts on its own, and the player ends at the
// linked tube's exit point.
#include "../../ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;
using game::test::ContentWithOnlyChapter;
using game::test::FindDumpedObject;

double Distance(const json& a, const json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(sum);
}

}  // namespace

TEST(TubeTestRoom, ASurvivorWhoOnlyClicksHideRidesTheTubeToTheLinkedExitPoint) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("tube-test-room");
    const std::string content = ContentWithOnlyChapter(folder, "HideAndSeek/ChapterTubeTest").string();

    const game::test::ProgramResult choice =
        game::test::RunProgramIn(folder, {"HideAndSeek", 30, ""}, "choice.txt", content);
    ASSERT_TRUE(choice.Dump.is_object()) << choice.Output;
    const json* hide = FindDumpedObject(choice.Dump, "RoleButtons/HideButton");
    ASSERT_NE(hide, nullptr);
    const json& rect = (*hide)["screenRect"];
    const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double y = rect[1].get<double>() + rect[3].get<double>() / 2;

    // The click at frame 40; loading and 1 s of countdown; two 2 s phases of the ride; some spare.
    const std::filesystem::path script = folder / "hide.json";
    std::ofstream(script) << json::array(
        {{{"frame", 40}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "down"}}}},
         {{"frame", 41}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "up"}}}}});
    const game::test::ProgramResult round =
        game::test::RunProgramIn(folder, {"HideAndSeek", 520, script.string()}, "round.txt", content);
    ASSERT_TRUE(round.Dump.is_object()) << round.Output;
    EXPECT_EQ(round.Dump["scenes"], json::array({"HideAndSeek", "Room_TubeTest"}));
    const json* exit = FindDumpedObject(round.Dump, "Tube B/ExitPoint");
    const json* player = FindDumpedObject(round.Dump, "SurvivorPlayer(Clone)");
    ASSERT_NE(exit, nullptr) << round.Output;
    ASSERT_NE(player, nullptr) << round.Output;
    EXPECT_LT(Distance((*player)["position"], (*exit)["position"]), 0.3) << player->dump() << "\n" << exit->dump();
    EXPECT_EQ(round.Output.find("[error]"), std::string::npos) << round.Output;
}
