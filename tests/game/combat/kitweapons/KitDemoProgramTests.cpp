// The kit demo map run by the program itself, headless, read through its scene dump: dragging the
// aim joystick fully right puts the aim marker 10 units along world x from the aimer's origin,
// and a tap on the fire button sends five pellets out in a fan.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

namespace {

using game::test::DumpedObjectsByPath;
using nlohmann::json;

// The centre of a UI object's screen rectangle, in the script's pointer pixels.
bool CentreOf(const std::map<std::string, json>& objects, const std::string& path, float& x, float& y, float& w) {
    auto it = objects.find(path);
    if (it == objects.end() || !it->second.contains("screenRect") || it->second["screenRect"].is_null()) return false;
    const json& r = it->second["screenRect"];
    x = r[0].get<float>() + r[2].get<float>() / 2;
    y = r[1].get<float>() + r[3].get<float>() / 2;
    w = r[2].get<float>();
    return true;
}

float Coord(const json& object, int axis) { return object.at("position")[axis].get<float>(); }

}  // namespace

TEST(KitDemoProgram, DraggingTheAimStickFullyRightPutsTheMarkerTenUnitsAlongX) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("kitdemo-aim");
    // A first run finds where the stick is on screen.
    const game::test::ProgramResult still = game::test::RunProgramIn(folder, {"Map_KitDemo", 10, ""}, "still.txt");
    EXPECT_EQ(still.Output.find("[error]"), std::string::npos) << still.Output;
    ASSERT_TRUE(still.Dump.is_object());
    const auto before = DumpedObjectsByPath(still.Dump);
    float x = 0, y = 0, w = 0;
    ASSERT_TRUE(CentreOf(before, "Kit Canvas/Kit Panel/AimJoystick", x, y, w));
    ASSERT_TRUE(before.count("Aim Marker"));
    // Untouched, the marker stays where the content put it, straight ahead.
    EXPECT_NEAR(Coord(before.at("Aim Marker"), 0), 0.0f, 1e-4f);

    const std::filesystem::path script = folder / "drag.json";
    std::ofstream(script) << json::array({
        {{"frame", 5}, {"pointer", {{"id", 1}, {"x", x}, {"y", y}, {"phase", "down"}}}},
        {{"frame", 8}, {"pointer", {{"id", 1}, {"x", x + w * 0.4f}, {"y", y}, {"phase", "move"}}}},
        {{"frame", 11}, {"pointer", {{"id", 1}, {"x", x + w}, {"y", y}, {"phase", "move"}}}},
    }).dump();
    const game::test::ProgramResult dragged =
        game::test::RunProgramIn(folder, {"Map_KitDemo", 20, script.string()}, "dragged.txt");
    EXPECT_EQ(dragged.Output.find("[error]"), std::string::npos) << dragged.Output;
    const auto after = DumpedObjectsByPath(dragged.Dump);
    ASSERT_TRUE(after.count("Aim Marker"));
    ASSERT_TRUE(after.count("Kit Figure/Chest"));
    const json& marker = after.at("Aim Marker");
    const json& chest = after.at("Kit Figure/Chest");
    EXPECT_NEAR(Coord(marker, 0), Coord(chest, 0) + 10.0f, 1e-3f);
    EXPECT_NEAR(Coord(marker, 1), Coord(chest, 1), 1e-3f);
    EXPECT_NEAR(Coord(marker, 2), Coord(chest, 2), 1e-3f);
}

TEST(KitDemoProgram, TheFireButtonSendsFivePelletsInAFan) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path folder = game::test::FreshRunFolder("kitdemo-fire");
    const game::test::ProgramResult still = game::test::RunProgramIn(folder, {"Map_KitDemo", 10, ""}, "still.txt");
    ASSERT_TRUE(still.Dump.is_object());
    float x = 0, y = 0, w = 0;
    ASSERT_TRUE(CentreOf(DumpedObjectsByPath(still.Dump), "Kit Canvas/Kit Panel/FireButton", x, y, w));
    const std::filesystem::path script = folder / "fire.json";
    std::ofstream(script) << json::array({
        {{"frame", 5}, {"pointer", {{"id", 1}, {"x", x}, {"y", y}, {"phase", "down"}}}},
        {{"frame", 6}, {"pointer", {{"id", 1}, {"x", x}, {"y", y}, {"phase", "up"}}}},
    }).dump();
    // Eight frames after the tap: the pellets are out but have not reached anything yet.
    const game::test::ProgramResult fired = game::test::RunProgramIn(folder, {"Map_KitDemo", 14, script.string()}, "fired.txt");
    EXPECT_EQ(fired.Output.find("[error]"), std::string::npos) << fired.Output;
    std::vector<float> yaws;
    for (const json& o : fired.Dump.at("objects"))
        if (o.at("name") == "Pellet(Clone)") {
            const float px = o["position"][0].get<float>(), pz = o["position"][2].get<float>();
            yaws.push_back(std::atan2(px, pz) * 180.0f / 3.14159265f);
        }
    ASSERT_EQ(yaws.size(), 5u);
    std::sort(yaws.begin(), yaws.end());
    // Five directions 8 degrees apart about +z (the marker is straight ahead); measured from the
    // figure's origin, the pellets' own start point, so the spacing holds to a fraction of a degree.
    for (size_t i = 0; i + 1 < yaws.size(); ++i) EXPECT_NEAR(yaws[i + 1] - yaws[i], 8.0f, 0.5f) << i;
    EXPECT_NEAR(yaws[2], 0.0f, 0.5f);
}
