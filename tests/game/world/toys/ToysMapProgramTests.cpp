// The shipped toys test map run headless as a new player would try it: holding W walks through the
// portal ahead and out of its partner 30 m to the side; left alone for five seconds, the crates
// over the black hole are swallowed while the one marked to be ignored stays, the glimmet-only
// black hole takes only its glimmet, and the balloons have risen with what they hold.
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

float At(const nlohmann::json& object, int axis) { return object.at("position")[axis].get<float>(); }

}  // namespace

TEST(ToysMapProgram, HoldingForwardWalksThroughThePortalAndOutNearItsPartner) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const nlohmann::json dump = game::test::RunSceneDump(
        "toys-walk", "Map_ToysTest", 110, R"([{"frame": 10, "down": ["W"]}, {"frame": 106, "up": ["W"]}])");
    ASSERT_TRUE(dump.is_object());
    const nlohmann::json* player = ObjectAt(dump, "Player(Clone)");
    ASSERT_NE(player, nullptr);
    // Portal B stands at (30, 6) on the ground plane; the walk started 6 m before portal A at x 0.
    // Coming out, the player keeps walking on (the heading eases back to the old one) for the rest
    // of the second and a half, past B's side.
    const float dx = At(*player, 0) - 30.0f, dz = At(*player, 2) - 6.0f;
    EXPECT_LT(std::abs(dx), 3.0f) << "at " << At(*player, 0) << ", " << At(*player, 2);
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 10.0f) << "at " << At(*player, 0) << ", " << At(*player, 2);
}

TEST(ToysMapProgram, LeftAloneTheBlackHolesSwallowTheirCratesAndTheBalloonsRise) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const nlohmann::json start = game::test::RunSceneDump("toys-start", "Map_ToysTest", 1);
    const nlohmann::json later = game::test::RunSceneDump("toys-later", "Map_ToysTest", 320);
    ASSERT_TRUE(start.is_object());
    ASSERT_TRUE(later.is_object());
    for (const char* swallowed : {"HoleCrate", "HoleCrate 2", "HoleCrate 3", "Glimmet"}) {
        EXPECT_NE(ObjectAt(start, swallowed), nullptr) << swallowed;
        EXPECT_EQ(ObjectAt(later, swallowed), nullptr) << swallowed;
    }
    for (const char* kept : {"IgnoredCrate", "PlainCrate"}) EXPECT_NE(ObjectAt(later, kept), nullptr) << kept;
    for (const char* risen : {"BalloonOnLightCrate", "BalloonLow", "BalloonHigh", "FreeBalloon", "LightCrate",
                              "PairCrate"}) {
        const nlohmann::json* before = ObjectAt(start, risen);
        const nlohmann::json* after = ObjectAt(later, risen);
        ASSERT_NE(before, nullptr) << risen;
        ASSERT_NE(after, nullptr) << risen;
        EXPECT_GT(At(*after, 1), At(*before, 1) + 0.5f) << risen;
    }
}
