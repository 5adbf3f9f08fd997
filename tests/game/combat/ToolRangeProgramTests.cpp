// The program itself on the tool range, headless: the harpoon picked up on the spawn point is in
// hand; a press and release of the weapon-aim joystick shoots the hook at the crate on the
// pedestal ahead, which is reeled in to the player, and the hook is back on the gun after four
// seconds. Without input the crate stays on its pedestal.
#include "tests/game/ProgramRunSupport.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

using game::test::DumpedObjectAt;

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = a.at("position")[i].get<float>() - b.at("position")[i].get<float>();
        squared += d * d;
    }
    return std::sqrt(squared);
}

}  // namespace

TEST(ToolRangeProgram, ThePedestalCrateIsReeledInByTheHarpoonAndTheHookIsBackOnTheGun) {
    struct Case {
        const char* Name;
        const char* Script;
        bool Pulled;
    };
    const Case cases[] = {{"aimed and released", "aim_and_release.json", true}, {"no input", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
        const game::test::ProgramResult run = game::test::RunProgram(
            std::string("toolrange-") + (c.Script[0] ? "input" : "none"),
            {"Map_ToolRange", 256, c.Script[0] ? game::test::TestData(std::string("combat/data/") + c.Script) : ""});
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
        const nlohmann::json* crate = DumpedObjectAt(run.Dump, "PedestalCrate");
        const nlohmann::json* player = DumpedObjectAt(run.Dump, "Player(Clone)");
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(player, nullptr);
        if (c.Pulled) {
            EXPECT_LT(Distance(*crate, *player), 3.0f);
        } else {
            EXPECT_NEAR(crate->at("position")[2].get<float>(), 15.0f, 0.05f);
            EXPECT_NEAR(crate->at("position")[1].get<float>(), 1.7f, 0.05f);
        }
        // The hook sits on its seat on the harpoon in hand.
        EXPECT_NE(
            DumpedObjectAt(
                run.Dump, "Player(Clone)/CameraPivot/WeaponDummy/Harpoon(Clone)/HookSeat/HarpoonHook(Clone)"),
            nullptr);
    }
}
