// The destruction test map run by the program itself, headless, read through its scene dump: the
// fuse barrel goes off after its second and sets off the barrel, crate and unit in its reach. At
// 1.5 s both barrels and the crate are gone, the crate lies in fragments, the second barrel's loot
// stands 1 above where it died and the unit's ragdoll is an object of its own; at 5 s only the
// loot is left of it all.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "tests/game/ProgramRunSupport.h"

#include <map>
#include <string>

namespace {

std::map<std::string, int> Counts(const nlohmann::json& dump, const nlohmann::json** loot,
                                  bool& ragdollIsRoot) {
    std::map<std::string, int> counts;
    ragdollIsRoot = false;
    for (const auto& object : dump.at("objects")) {
        std::string name = object.at("name").get<std::string>();
        const std::string path = object.at("path").get<std::string>();
        if (name.find("_Fragment_") != std::string::npos) {
            const bool hasBody = object.at("components").dump().find("\"Rigidbody\"") != std::string::npos;
            if (hasBody) ++counts["fragment bodies"];
            continue;
        }
        if (name == "LootCoin(Clone)" || name == "LootGem(Clone)") {
            *loot = &object;
            name = "loot";
        }
        if (name == "Model" && path == "Model") ragdollIsRoot = true;
        ++counts[name];
    }
    return counts;
}

}  // namespace

TEST(DestructionMapProgram, TheFuseBarrelBreaksWhatIsNearAndTheLeftoversGoInTime) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult early =
        game::test::RunProgram("destruction-early", {"Map_DestructionTest", 96, ""});
    EXPECT_EQ(early.Output.find("[error]"), std::string::npos) << early.Output;
    ASSERT_TRUE(early.Dump.is_object());
    const nlohmann::json* loot = nullptr;
    bool ragdollIsRoot = false;
    std::map<std::string, int> counts = Counts(early.Dump, &loot, ragdollIsRoot);
    EXPECT_EQ(counts["FuseBarrel"], 0);
    EXPECT_EQ(counts["LootBarrel"], 0);
    EXPECT_EQ(counts["Crate"], 0);
    EXPECT_EQ(counts["RagdollDummy"], 0);
    EXPECT_GE(counts["fragment bodies"], 20);
    EXPECT_TRUE(ragdollIsRoot);
    EXPECT_EQ(counts["loot"], 1);
    ASSERT_NE(loot, nullptr);
    // The second barrel stands at (3, 0.6, 0) in the map.
    const auto& position = loot->at("position");
    EXPECT_NEAR(position[0].get<double>(), 3.0, 1e-4);
    EXPECT_NEAR(position[1].get<double>(), 1.6, 1e-4);
    EXPECT_NEAR(position[2].get<double>(), 0.0, 1e-4);

    const game::test::ProgramResult late =
        game::test::RunProgram("destruction-late", {"Map_DestructionTest", 320, ""});
    ASSERT_TRUE(late.Dump.is_object());
    counts = Counts(late.Dump, &loot, ragdollIsRoot);
    EXPECT_EQ(counts["fragment bodies"], 0);
    EXPECT_FALSE(ragdollIsRoot);
    EXPECT_EQ(counts["loot"], 1);
}
