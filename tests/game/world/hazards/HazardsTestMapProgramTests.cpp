// The hazard test map run by the program itself, headless and without input, read through its
// scene dump after 4 s: the grinder has swallowed the crates dropped into it but the one that
// ignores it, the platform has carried its riders and left the crate beside it, and the spawner
// has made its first objects.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

using game::test::DumpedObjectsByPath;
using nlohmann::json;

float Coord(const json& object, int axis) { return object.at("position")[axis].get<float>(); }

}  // namespace

TEST(HazardsTestMapProgram, AfterFourSecondsTheGrinderPlatformAndSpawnerHaveDoneTheirWork) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram("hazards-map", {"Map_HazardsTest", 256, ""});
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    ASSERT_TRUE(run.Dump.is_object());
    const auto objects = DumpedObjectsByPath(run.Dump);

    for (const char* swallowed : {"Grinder Crate 1", "Grinder Crate 2", "Grinder Crate 3"})
        EXPECT_FALSE(objects.count(swallowed)) << swallowed << " should be gone";
    ASSERT_TRUE(objects.count("Ignored Crate"));
    EXPECT_NEAR(Coord(objects.at("Ignored Crate"), 2), 11.5f, 1.5f) << "it stays in the grinder";

    // One second of waiting, then 2 m/s towards the waypoint 6 m along x.
    ASSERT_TRUE(objects.count("MovingPlatform"));
    const float travelled = Coord(objects.at("MovingPlatform"), 0) - -10.0f;
    EXPECT_GT(travelled, 5.0f);
    for (const auto& [name, startX] : {std::pair{"Rider Crate 1", -10.6f}, std::pair{"Rider Crate 2", -9.4f}}) {
        ASSERT_TRUE(objects.count(name)) << name;
        EXPECT_NEAR(Coord(objects.at(name), 0) - startX, travelled, 0.3f) << name << " rides along";
    }
    ASSERT_TRUE(objects.count("Beside Crate"));
    EXPECT_NEAR(Coord(objects.at("Beside Crate"), 0), -10.0f, 0.05f) << "a crate beside it stays";

    // The first spawn comes at 3 s; the battle-only spawner waits for a battle.
    int spawned = 0;
    for (const auto& [path, object] : objects)
        if (path.rfind("SpawnCrate", 0) == 0 || path.rfind("SpawnBall", 0) == 0) ++spawned;
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(objects.count("BattleSpawner"));
    EXPECT_FALSE(objects.count("BreakingPlank")) << "the crate falling on it breaks it";
}
