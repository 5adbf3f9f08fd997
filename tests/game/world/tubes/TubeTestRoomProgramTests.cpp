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

const json* FindObject(const json& dump, const std::string& pathSuffix) {
    for (const json& object : dump["objects"]) {
        const std::string path = object["path"].get<std::string>();
        if (path.size() >= pathSuffix.size() &&
            path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
            return &object;
    }
    return nullptr;
}

// The shipped content with the tube test chapter as the only one.
std::filesystem::path TubeChapterContent(const std::filesystem::path& folder) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(std::string(SANDBOX_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path config = content / "HideAndSeek" / "HideAndSeekConfig.json";
    json text = json::parse(std::ifstream(config));
    text["ChapterConfigs"] = json::array({{{"$asset", "HideAndSeek/ChapterTubeTest"}}});
    std::ofstream(config) << text.dump(2);
    return content;
}

double Distance(const json& a, const json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(sum);
}

}  // namespace

TEST(TubeTestRoom, ASurvivorWhoOnlyClicksHideRidesTheTubeToTheLinkedExitPoint) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("tube-test-room");
    const std::string content = TubeChapterContent(folder).string();

    const game::test::ProgramResult choice =
        game::test::RunProgramIn(folder, {"HideAndSeek", 30, ""}, "choice.txt", content);
    ASSERT_TRUE(choice.Dump.is_object()) << choice.Output;
    const json* hide = FindObject(choice.Dump, "RoleButtons/HideButton");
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
    const json* exit = FindObject(round.Dump, "Tube B/ExitPoint");
    const json* player = FindObject(round.Dump, "SurvivorPlayer(Clone)");
    ASSERT_NE(exit, nullptr) << round.Output;
    ASSERT_NE(player, nullptr) << round.Output;
    EXPECT_LT(Distance((*player)["position"], (*exit)["position"]), 0.3) << player->dump() << "\n" << exit->dump();
    EXPECT_EQ(round.Output.find("[error]"), std::string::npos) << round.Output;
}
