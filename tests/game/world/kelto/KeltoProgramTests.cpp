// The shipped Kelto level through the program: ten seconds headless print no error line, and the
// fighters have come across the yard to the player and fallen to the bat.
#include "../../ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <string>

using game::test::FindDumpedObject;

TEST(KeltoProgram, SixHundredFramesPrintNoErrorAndTheFightersFallToThePlayersBat) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram("kelto-level", {"Kelto", 600, ""});
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    ASSERT_FALSE(run.Dump.is_null());
    ASSERT_NE(FindDumpedObject(run.Dump, "KeltoPlayer(Clone)/CameraPivot/WeaponDummy/Bat(Clone)"), nullptr);
    // They came across the yard to the player, who stood still, and the bat struck them down.
    for (const char* name : {"Fighter 1", "Fighter 2", "Fighter 3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(game::test::DumpedObjectAt(run.Dump, name), nullptr);
    }
}
