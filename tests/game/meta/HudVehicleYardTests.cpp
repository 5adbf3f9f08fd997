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
