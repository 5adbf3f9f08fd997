// The program itself, headless, on the damage test map: the player walks into the destroy zone
// ahead of the spawn point and is gone with the respawn window open; a click on the window's
// button brings one player back at the spawn point and closes the window. The falling crates
// kill the dummies below them, and only the shielded crate survives its landing on the pad.
#include "tests/game/ProgramRunSupport.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

int CountRoots(const nlohmann::json& dump, const std::string& path) {
    int count = 0;
    for (const auto& object : dump.at("objects")) count += object.at("path") == path ? 1 : 0;
    return count;
}

// Runs the map headless for `frames` frames of 1/64 s with the script and returns the scene dump.
nlohmann::json RunMap(const std::string& name, int frames, const std::filesystem::path& script) {
    return game::test::RunProgram("damage-" + name, {"Map_DamageTest", frames, script.string()}).Dump;
}

const char* kWindow = "Canvas/UI/UI_RespawnPlayer(Clone)";
const char* kButton = "Canvas/UI/UI_RespawnPlayer(Clone)/Panel/RespawnButton";

}  // namespace

TEST(DamageMap, WalkingIntoTheDestroyZoneOpensTheRespawnWindowAndItsButtonBringsThePlayerBack) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::string data = std::string(SANDBOX_SOURCE_DIR) + "/tests/game/characters/data/";

    // W held from frame 2: at 10 units a second the player reaches the zone 5 units ahead well
    // before frame 120.
    const nlohmann::json gone = RunMap("walk", 120, data + "walk_into_destroy_zone.json");
    EXPECT_EQ(CountRoots(gone, "Player(Clone)"), 0);
    const nlohmann::json* window = Find(gone, kWindow);
    ASSERT_NE(window, nullptr) << "the respawn window is not open";
    EXPECT_TRUE(window->at("activeInHierarchy").get<bool>());
    const nlohmann::json* button = Find(gone, kButton);
    ASSERT_NE(button, nullptr);
    // The same walk, then a click (down and up) on the middle of the button where the dump drew it.
    const auto& rect = button->at("screenRect");
    const float x = rect.at(0).get<float>() + rect.at(2).get<float>() / 2;
    const float y = rect.at(1).get<float>() + rect.at(3).get<float>() / 2;
    nlohmann::json script = nlohmann::json::parse(std::ifstream(data + "walk_into_destroy_zone.json"));
    script.push_back({{"frame", 130}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "down"}}}});
    script.push_back({{"frame", 132}, {"pointer", {{"id", 0}, {"x", x}, {"y", y}, {"phase", "up"}}}});
    const std::filesystem::path clickScript = game::test::FreshRunFolder("damage-click") / "click.json";
    std::ofstream(clickScript) << script.dump();

    const nlohmann::json back = RunMap("respawn", 200, clickScript);
    EXPECT_EQ(CountRoots(back, "Player(Clone)"), 1);
    const nlohmann::json* player = Find(back, "Player(Clone)");
    const nlohmann::json* spawn = Find(back, "SpawnPlayerPoint");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(spawn, nullptr);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(player->at("position").at(axis).get<float>(), spawn->at("position").at(axis).get<float>(), 0.05f);
    // The crates dropped at start have killed the three dummies under them (and broken on them);
    // on the floor-layer pad the plain crate broke and the shielded one did not.
    for (const char* name : {"Dummy 1", "Dummy 2", "Dummy 3", "Falling Crate 1", "Plain Crate"})
        EXPECT_EQ(Find(back, name), nullptr) << name;
    for (const char* name : {"Dummy 4", "Shielded Crate", "Crate 1", "Kinematic Wall"})
        EXPECT_NE(Find(back, name), nullptr) << name;

    const nlohmann::json* closed = Find(back, kWindow);
    EXPECT_TRUE(closed == nullptr || !closed->at("activeInHierarchy").get<bool>()) << "the respawn window is still open";
}
