// The program itself on the shooting range, headless, driven by input scripts and read through its
// scene dump: a press and release of the weapon-aim joystick destroys the first target, the aim
// preview is shown exactly while the joystick is held, and the weapon bar has a cell per start
// weapon shown in the HUD.
#include "tests/game/ProgramRunSupport.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kSource = SANDBOX_SOURCE_DIR;

// Runs the range for `frames` frames with the script (none when empty) and returns the dump's
// objects by path (the last of equal paths) with their count per path.
struct Dump {
    std::map<std::string, nlohmann::json> objects;
    std::map<std::string, int> counts;
};

bool RunRange(const std::string& name, int frames, const std::string& script, Dump& dump) {
    if (!game::test::ProgramDir()) return false;
    const game::test::ProgramResult run = game::test::RunProgram(
        "range-" + name,
        {"Map_ShootingRange", frames, script.empty() ? "" : game::test::TestData("combat/data/" + script)});
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    const nlohmann::json& scene = run.Dump;
    for (const auto& object : scene.at("objects")) {
        const std::string path = object.at("path").get<std::string>();
        dump.objects[path] = object;
        ++dump.counts[path];
    }
    return true;
}

}  // namespace

TEST(ShootingRangeProgram, APressAndReleaseOfTheAimDestroysTheFirstTarget) {
    struct Case {
        const char* Name;
        const char* Script;
        bool TargetLeft;
    };
    const Case cases[] = {{"aimed and released", "aim_and_release.json", false}, {"no input", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dump dump;
        if (!RunRange(std::string("shot-") + (c.Script[0] ? "input" : "none"), 70, c.Script, dump))
            GTEST_SKIP() << "run through ctest to find the sandbox program";
        EXPECT_EQ(dump.objects.count("Target10") == 1, c.TargetLeft);
        EXPECT_EQ(dump.objects.count("Target20"), 1u);
    }
}

TEST(ShootingRangeProgram, TheAimPreviewIsShownWhileTheJoystickIsHeld) {
    struct Case {
        const char* Name;
        const char* Script;
        bool Shown;
    };
    const Case cases[] = {{"held", "aim_held.json", true}, {"no input", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dump dump;
        if (!RunRange(std::string("preview-") + (c.Script[0] ? "held" : "none"), 26, c.Script, dump))
            GTEST_SKIP() << "run through ctest to find the sandbox program";
        ASSERT_EQ(dump.counts["TrajectoryDrawer(Clone)"], 1) << "the held pistol's preview";
        EXPECT_EQ(dump.objects.at("TrajectoryDrawer(Clone)").at("activeSelf").get<bool>(), c.Shown);
    }
}

TEST(ShootingRangeProgram, TheWeaponBarHasACellPerStartWeaponShownInTheHud) {
    // The start weapons as the content lists them, less those kept out of the HUD.
    const nlohmann::json starts =
        nlohmann::json::parse(std::ifstream(kSource + "/content/WeaponsConfig.json"));
    int shown = 0;
    for (const auto& start : starts.at("StartWeapons")) {
        const nlohmann::json config = nlohmann::json::parse(
            std::ifstream(kSource + "/content/" + start.at("$asset").get<std::string>() + ".json"));
        shown += config.value("ShowInHud", true) ? 1 : 0;
    }
    ASSERT_GT(shown, 0);
    Dump dump;
    if (!RunRange("bar", 5, "", dump)) GTEST_SKIP() << "run through ctest to find the sandbox program";
    EXPECT_EQ(dump.counts["Canvas/UI/UI_Ingame(Clone)/WeaponsBar/Cells/WeaponCell(Clone)"], shown);
}
