// The built program on the shipped sandbox map, headless, on a fresh data folder: walking right
// into the star pick-up opens the rate-us window; five stars and Rate go through the store
// review stand-in, after which a second run walking the same way opens no window.
#include "game/ProgramRunSupport.h"
#include "game/services/ReviewStandInSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace game::test;

namespace {

// D from frame 10 walks the player into the star 4 m to the right; the window is open and shown
// by frame 150 (time stands while it is). Star 5 and the rate button of the 1920 x 1080 screen
// are clicked then.
const char* kScript = R"([
  {"frame": 10, "down": ["D"]},
  {"frame": 150, "up": ["D"]},
  {"frame": 160, "pointer": {"id": 0, "x": 1260, "y": 550, "phase": "down"}},
  {"frame": 162, "pointer": {"id": 0, "x": 1260, "y": 550, "phase": "up"}},
  {"frame": 200, "pointer": {"id": 0, "x": 960, "y": 360, "phase": "down"}},
  {"frame": 202, "pointer": {"id": 0, "x": 960, "y": 360, "phase": "up"}}
])";

bool HasObjectNamed(const nlohmann::json& dump, const std::string& part) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path").get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(RateUsProgram, FiveStarsInTheSandboxGoThroughTheReviewAndTheWindowNeverComesBack) {
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest";
    const std::filesystem::path folder = FreshRunFolder("rateus-program");
    const std::string script = (folder / "script.json").string();
    std::ofstream(script) << kScript;

    // Stopped before the rate button (on a folder of its own): the fifth star is chosen, and the
    // clicked star lights with every one before it.
    const std::filesystem::path chosenFolder = FreshRunFolder("rateus-program-chosen");
    const nlohmann::json chosen = RunProgramIn(chosenFolder, {"Map_Sandbox", 190, script}).Dump;
    ASSERT_TRUE(chosen.is_object());
    const nlohmann::json* window = DumpedObjectAt(chosen, "Canvas/Popups/UI_RateUs(Clone)");
    ASSERT_NE(window, nullptr) << "the star pick-up opened the window";
    const nlohmann::json* rateUs = DumpedFieldsOf(*window, "UI_RateUs");
    ASSERT_NE(rateUs, nullptr);
    EXPECT_EQ(rateUs->at("CurrentRating").get<int>(), 5);
    int lit = 0;
    for (const auto& object : chosen.at("objects"))
        if (object.at("path").get<std::string>().starts_with("Canvas/Popups/UI_RateUs(Clone)/Panel/Stars/") &&
            object.at("path").get<std::string>().ends_with("/Lit"))
            lit += object.at("activeSelf").get<bool>() ? 1 : 0;
    EXPECT_EQ(lit, 5);

    const ProgramResult first = RunProgramIn(folder, {"Map_Sandbox", 320, script}, "first.txt");
    ASSERT_TRUE(first.Dump.is_object());
    EXPECT_EQ(ReviewCalls(first.DataDir()),
              (std::vector<std::string>{"RequestReviewFlow ok", "LaunchReviewFlow ok"}));
    const nlohmann::json save = SavedGameState(first);
    ASSERT_TRUE(save.is_object());
    EXPECT_TRUE(save.at("GeneralState").at("RateUsCompleted").get<bool>());
    EXPECT_EQ(save.at("StatisticState").at("RateUsReviewCount").get<int>(), 1);
    EXPECT_FALSE(HasObjectNamed(first.Dump, "UI_RateUs")) << "the window closed";
    const nlohmann::json* star = DumpedObjectAt(first.Dump, "Star PickUp");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->at("activeSelf").get<bool>()) << "the star pick-up is gone";

    // The same walk on the same folder meets no star and opens no window.
    std::filesystem::remove(first.DataDir() / "review.jsonl");
    const ProgramResult second = RunProgramIn(folder, {"Map_Sandbox", 150, script}, "second.txt");
    ASSERT_TRUE(second.Dump.is_object());
    EXPECT_FALSE(HasObjectNamed(second.Dump, "UI_RateUs"));
    const nlohmann::json* hidden = DumpedObjectAt(second.Dump, "Star PickUp");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->at("activeSelf").get<bool>());
    EXPECT_FALSE(std::filesystem::exists(second.DataDir() / "review.jsonl"));
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(chosenFolder);
}
