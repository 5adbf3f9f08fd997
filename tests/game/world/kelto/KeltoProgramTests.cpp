// The shipped Kelto level through the program: ten seconds headless print no error line, and the
// fighters have come from across the yard to the player.
#include "../../ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using game::test::FindDumpedObject;

TEST(KeltoProgram, SixHundredFramesPrintNoErrorAndTheFightersReachThePlayer) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram("kelto-level", {"Kelto", 600, ""});
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    ASSERT_FALSE(run.Dump.is_null());
    const nlohmann::json* player = FindDumpedObject(run.Dump, "KeltoPlayer(Clone)");
    ASSERT_NE(player, nullptr);
    for (const char* name : {"Fighter 1/Physics", "Fighter 2/Physics", "Fighter 3/Physics"}) {
        SCOPED_TRACE(name);
        const nlohmann::json* fighter = FindDumpedObject(run.Dump, name);
        ASSERT_NE(fighter, nullptr);
        const double dx = (*fighter)["position"][0].get<double>() - (*player)["position"][0].get<double>();
        const double dz = (*fighter)["position"][2].get<double>() - (*player)["position"][2].get<double>();
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 4.5);
    }
}
