// The program itself, headless, on the shipped sandbox map: W held for two seconds by an input
// script walks the player about 20 units along its forward direction.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

glm::vec3 Vec(const nlohmann::json& a) {
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

}  // namespace

TEST(ScriptedWalk, HoldingWForTwoSecondsWalksTwentyUnitsForward) {
    const char* bin = std::getenv("SANDBOX_TEST_BIN_DIR");
    if (!bin) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sandbox-scripted-walk";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string source = SANDBOX_SOURCE_DIR;
    const std::string dump = (dir / "dump.json").string();
    const std::string command = std::string(bin) + "/app/sandbox --headless --frames 200 --dt 0.015625" +
                                " --scene Map_Sandbox --content " + source + "/content --data-dir " +
                                (dir / "data").string() + " --input-script " + source +
                                "/tests/game/characters/data/walk_forward.json --dump-scene " + dump + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(dump));
    const nlohmann::json* player = nullptr;
    const nlohmann::json* spawn = nullptr;
    for (const auto& object : scene.at("objects")) {
        if (object.at("path") == "Player(Clone)") player = &object;
        if (object.at("path") == "SpawnPlayerPoint") spawn = &object;
    }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(spawn, nullptr);
    const glm::vec3 moved = Vec(player->at("position")) - Vec(spawn->at("position"));
    // The spawn point faces +Z (no rotation), so forward is +Z.
    EXPECT_NEAR(moved.z, 20.0f, 0.5f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
}
