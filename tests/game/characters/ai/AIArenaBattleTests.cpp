// The shipped AI arena run headless as a player would start it, pressing Q at frame 10 and then
// standing still for the rest of eight seconds. The near enemy has come to the player to strike, the
// ally has come to the player's side, and the enemy that started behind the wall has walked round it
// to the player or to the ally beside the player.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The dumped object at this path, or null.
const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = a.at("position")[i].get<float>() - b.at("position")[i].get<float>();
        squared += i == 1 ? 0.0f : d * d;  // on the ground plane: the player's root stands 1 up
    }
    return std::sqrt(squared);
}

}  // namespace

TEST(AIArenaBattle, AfterEightSecondsTheNearEnemyAndTheOneFromBehindTheWallStandAtThePlayer) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sandbox-arena-battle";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "script.json").string();
    std::ofstream(script) << R"([{"frame": 10, "down": ["Q"]}, {"frame": 12, "up": ["Q"]}])";
    const std::string dump = (dir / "dump.json").string();
    const std::string command =
        std::string(std::getenv("SANDBOX_TEST_BIN_DIR")) +
        "/app/sandbox --headless --frames 512 --dt 0.015625 --scene Map_AIArena --content " +
        SANDBOX_SOURCE_DIR + "/content --data-dir " + (dir / "data").string() + " --input-script " + script +
        " --dump-scene " + dump + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(dump));

    const nlohmann::json* player = ObjectAt(scene, "Player(Clone)");
    ASSERT_NE(player, nullptr);
    const nlohmann::json* ally = ObjectAt(scene, "Ally/Physics");
    ASSERT_NE(ally, nullptr);
    for (const char* enemy : {"Enemy/Physics", "Wall Enemy/Physics"}) {
        SCOPED_TRACE(enemy);
        const nlohmann::json* unit = ObjectAt(scene, enemy);
        ASSERT_NE(unit, nullptr);
        // The ally fights at the player's side and draws an enemy that finds it nearer.
        EXPECT_LE(std::min(Distance(*unit, *player), Distance(*unit, *ally)), 3.0f);
    }
    EXPECT_LE(Distance(*ally, *player), 3.0f);
    // The player lives through it.
    bool alive = false;
    for (size_t i = 0; i < player->at("components").size(); ++i)
        if (player->at("components")[i] == "Health")
            alive = player->at("fields")[i].at("_currentHp").get<float>() > 0.0f;
    EXPECT_TRUE(alive);
}
