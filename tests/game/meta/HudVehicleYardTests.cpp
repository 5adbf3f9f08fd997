// The program itself, run headless on the vehicle yard: the in-game screen's conditional parts
// on foot beside the tank and, after a click on the mount button, while driving it.
#include "game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <string>

namespace {

const std::string kScreen = "Canvas/UI/UI_Ingame(Clone)/";

// activeInHierarchy of each screen part by its path below the screen; a part missing from the
// dump fails the test.
std::map<std::string, bool> Shown(const nlohmann::json& dump, std::initializer_list<const char*> parts) {
    std::map<std::string, bool> shown;
    for (const char* part : parts) {
        bool found = false;
        for (const auto& object : dump.at("objects")) {
            if (object.at("path") != kScreen + part) continue;
            shown[part] = object.at("activeInHierarchy").get<bool>();
            found = true;
        }
        EXPECT_TRUE(found) << part;
    }
    return shown;
}

const char* kMount = "MountControls/VehicleMountButton";
const char* kPedal = "VehicleControls/VehicleAccelerateButton";
const char* kUp = "VehicleControls/HelicopterUpButton";
const char* kRoll = "VehicleControls/SpaceshipLeftButton";
const char* kJump = "JumpButton";
const char* kWeaponAim = "WeaponAimJoystick";
const char* kVehicleAim0 = "VehicleControls/VehicleWeapon0AimJoystick";
const char* kVehicleAim1 = "VehicleControls/VehicleWeapon1AimJoystick";

}  // namespace

TEST(HudVehicleYard, OnFootInTheTanksZoneOnlyTheMountButtonOfTheVehicleControlsShows) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const nlohmann::json dump = game::test::RunSceneDump("hud-yard-on-foot", "Map_Vehicles", 96);
    ASSERT_TRUE(dump.is_object());
    const std::map<std::string, bool> expected = {
        {kMount, true}, {kPedal, false}, {kUp, false}, {kRoll, false}, {kJump, true}};
    EXPECT_EQ(Shown(dump, {kMount, kPedal, kUp, kRoll, kJump}), expected);
}

TEST(HudVehicleYard, DrivingTheArmedTankShowsItsTwoWeaponJoysticksAndHidesTheWalkingOnes) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The mount button sits 420 px left of and 380 px above the screen's bottom-right corner.
    const nlohmann::json dump = game::test::RunSceneDump("hud-yard-driving", "Map_Vehicles", 96, R"([
        {"frame": 10, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "down"}},
        {"frame": 11, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "up"}}
    ])");
    ASSERT_TRUE(dump.is_object());
    const std::map<std::string, bool> expected = {{kJump, false},       {kWeaponAim, false},
                                                  {kMount, true},       {kVehicleAim0, true},
                                                  {kVehicleAim1, true}, {kPedal, false}};
    EXPECT_EQ(Shown(dump, {kJump, kWeaponAim, kMount, kVehicleAim0, kVehicleAim1, kPedal}), expected);
}

TEST(HudVehicleYard, TheHelpButtonOpensTheControlsPanelAndItsCloseButtonClosesIt) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The help button sits 320 px left of the top-right corner and 230 px below it; the panel's
    // close button 50 px in from the top-right corner of the 960 x 640 panel in the middle.
    const std::string open = R"(
        {"frame": 20, "pointer": {"id": 0, "x": 1600, "y": 850, "phase": "down"}},
        {"frame": 21, "pointer": {"id": 0, "x": 1600, "y": 850, "phase": "up"}})";
    const std::string close = R"(,
        {"frame": 40, "pointer": {"id": 0, "x": 1390, "y": 810, "phase": "down"}},
        {"frame": 41, "pointer": {"id": 0, "x": 1390, "y": 810, "phase": "up"}})";
    const char* kPanel = "ControlsPanel";
    const nlohmann::json before = game::test::RunSceneDump("hud-help-none", "Map_Vehicles", 30, "[]");
    const nlohmann::json opened =
        game::test::RunSceneDump("hud-help-open", "Map_Vehicles", 30, "[" + open + "]");
    const nlohmann::json closed =
        game::test::RunSceneDump("hud-help-closed", "Map_Vehicles", 60, "[" + open + close + "]");
    ASSERT_TRUE(before.is_object() && opened.is_object() && closed.is_object());
    EXPECT_FALSE(Shown(before, {kPanel}).at(kPanel));
    EXPECT_TRUE(Shown(opened, {kPanel}).at(kPanel));
    EXPECT_FALSE(Shown(closed, {kPanel}).at(kPanel));
}
