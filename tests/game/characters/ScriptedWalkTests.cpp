// The program itself, headless, on the shipped sandbox map, driven by input scripts: W held for
// two seconds walks the player about 20 units forward; dragging on the look pad turns the body
// and tilts the camera.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

glm::vec3 Vec(const nlohmann::json& a) {
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

struct Placement {
    glm::vec3 Position;
    glm::vec3 Rotation;  // Euler degrees, each in [0, 360)
};

// Runs 200 frames of 1/64 s with the script and returns the objects of the scene dump by path.
std::map<std::string, Placement> RunScripted(const std::string& name, const std::string& script) {
    if (!game::test::ProgramDir()) return {};
    const game::test::ProgramResult run = game::test::RunProgram(
        "scripted-" + name, {"Map_Sandbox", 200, game::test::TestData("characters/data/" + script)});
    std::map<std::string, Placement> objects;
    const nlohmann::json& scene = run.Dump;
    for (const auto& object : scene.at("objects"))
        objects[object.at("path").get<std::string>()] = {Vec(object.at("position")),
                                                         Vec(object.at("rotation"))};
    return objects;
}

}  // namespace

TEST(ScriptedWalk, HoldingWForTwoSecondsWalksTwentyUnitsForward) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const auto objects = RunScripted("walk", "walk_forward.json");
    ASSERT_TRUE(objects.count("Player(Clone)"));
    ASSERT_TRUE(objects.count("SpawnPlayerPoint"));
    const glm::vec3 moved = objects.at("Player(Clone)").Position - objects.at("SpawnPlayerPoint").Position;
    // The spawn point faces +Z (no rotation), so forward is +Z.
    EXPECT_NEAR(moved.z, 20.0f, 0.5f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
}

TEST(ScriptedWalk, DraggingOnTheLookPadTurnsTheBodyAndTiltsTheCamera) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The mouse is held on the look pad, dragged far right for one second (a full push), then far
    // up for a quarter of a second; the shipped template turns 120 degrees a second.
    const auto objects = RunScripted("look", "look_right_and_up.json");
    ASSERT_TRUE(objects.count("Player(Clone)"));
    ASSERT_TRUE(objects.count("Player(Clone)/CameraPivot"));
    const Placement body = objects.at("Player(Clone)");
    const Placement pivot = objects.at("Player(Clone)/CameraPivot");
    // The body has eased to its target heading: 120 degrees to the right.
    EXPECT_NEAR(body.Rotation.y, 120.0f, 0.5f);
    EXPECT_NEAR(body.Rotation.x, 0.0f, 0.01f);
    // Pushing up looks up: the pivot is tilted by -30 degrees (330) about its own x axis.
    EXPECT_NEAR(pivot.Rotation.x, 330.0f, 0.5f);
    EXPECT_NEAR(pivot.Rotation.y, 120.0f, 0.5f);
    // Looking around does not move the player.
    EXPECT_NEAR(glm::distance(body.Position, objects.at("SpawnPlayerPoint").Position), 0.0f, 0.05f);
}
