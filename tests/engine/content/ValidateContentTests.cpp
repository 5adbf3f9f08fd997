/*
 * Checks the validation pass that goes over a whole content root and reports what is wrong with
 * it. A good set of files serves as the baseline, and each faulty case replaces or adds exactly
 * one file, so the counts can be traced to that file. Problems counts faults found while loading,
 * and FailedChecks counts loaded objects whose own Validate refused them. The last test runs the
 * separate sandbox program over a content root and reads the verdict from its exit code.
 */
#include "SceneContentSupport.h"

#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"

#include <sys/wait.h>

#include <cstdlib>

using namespace engine;
using namespace content_test;

namespace {

class ValidateContentTest : public SceneContentTest {
protected:
    /// Content that is good throughout.
    void WriteGoodContent() {
        Files.Write("SceneList.json", R"({"scenes": ["Lobby"]})");
        Files.Write("Scenes/Lobby.json", R"({"objects": [{"name": "Hatch", "components": [
            {"$type": "SlidingHatch", "Frame": {"$obj": "frame"}}]}, {"id": "frame", "name": "Frame"},
            {"$template": "Templates/Crate"}]})");
        Files.Write("Templates/Crate.json", R"({"name": "Crate", "components": [{"$type": "Lamp"}]})");
        Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": 20})");
        Files.Write("ArenaSettings.json",
                    R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "Weapons/Rifle"}})");
    }
};

TEST_F(ValidateContentTest, GoodContentPassesWithoutWakingAnything) {
    WriteGoodContent();
    LogCapture capture;
    ContentCheck check = ValidateContent();
    EXPECT_TRUE(check.Ok());
    // The five are the scene list, the scene, the template, the weapon and the arena settings.
    EXPECT_EQ(check.Files, 5);
    EXPECT_EQ(check.Problems, 0);
    EXPECT_EQ(check.FailedChecks, 0);
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    // The scene was built to be checked, yet its SlidingHatch and Lamp logged no Awake.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(ObjectTable::Instance().LiveCount(), 2u);  // the cached template only: the scene is gone again
}

TEST_F(ValidateContentTest, EveryKindOfProblemFailsTheCheck) {
    struct Case {
        const char* file;
        const char* text;
        const char* line;
        int problems;
        int failed;
    };
    // Each row expects one count to be 1 and the other 0. A Damage of -5 reads well but fails the
    // weapon's own check, so it gives 0 and 1; a Damage of "x" cannot be read and gives 1 and 0.
    // The broken Rifle.json is also used by ArenaSettings and still counts once. Its text is 25
    // characters long, hence column 26.
    const Case cases[] = {
        {"Weapons/Knife.json", R"({"$type": "WeaponConfig", "Damage": -5})",
         "Weapons/Knife.json: Damage must not be negative", 0, 1},
        {"Scenes/Lobby.json",
         R"({"objects": [{"name": "Hatch", "components": [{"$type": "SlidingHatch", "Distance": 0}]}]})",
         "Scenes/Lobby.json: Hatch (SlidingHatch): Distance must be positive", 0, 1},
        {"Templates/Crate.json", R"({"name": "Crate", "components": [{"$type": "Crate"}]})",
         R"(Templates/Crate.json: components[0]: names unknown component type "Crate")", 1, 0},
        {"ArenaSettings.json", R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "Weapons/Gun"}})",
         R"(ArenaSettings.json: field "StartWeapon" references missing asset "Weapons/Gun")", 1, 0},
        {"Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": "x"})",
         R"(Weapons/Rifle.json: field "Damage" expects a number)", 1, 0},
        {"Weapons/Rifle.json", R"({"$type": "RifleConfig", )",
         "Weapons/Rifle.json: malformed JSON at line 1, column 26: syntax error while parsing object key - "
         "unexpected "
         "end of input; expected string literal",
         1, 0},
        {"SceneList.json", R"({"scenes": ["Lobby", "Cellar"]})",
         R"(SceneList.json: field "scenes[1]" names scene "Cellar", which has no file Scenes/Cellar.json)", 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, assets and templates cached by the previous case would be used in place of
        // the files written below.
        Content::ClearCache();
        std::filesystem::remove_all(Files.Root());
        WriteGoodContent();
        // Must follow WriteGoodContent, which would otherwise overwrite the faulty file with the
        // good one.
        Files.Write(c.file, c.text);
        LogCapture capture;
        ContentCheck check = ValidateContent();
        EXPECT_FALSE(check.Ok());
        EXPECT_EQ(check.Problems, c.problems);
        EXPECT_EQ(check.FailedChecks, c.failed);
        // The level depends on the fault: a wrong number is logged as a warning, a missing
        // reference as an error. Both count as problems.
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.line) || capture.Has(LogLevel::Warning, c.line));
    }
}

// Runs the program through the shell and returns its exit code, or -1 if it did not exit normally,
// for example when a signal ended it. So a crash cannot pass for the 0 or 1 that the test expects.
// SANDBOX_TEST_BIN_DIR must be set, because a std::string cannot be built from a null pointer; the
// caller skips the test first.
int RunSandbox(const std::string& arguments) {
    const char* bin = std::getenv("SANDBOX_TEST_BIN_DIR");
    const std::string command = std::string(bin) + "/app/sandbox " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ValidateContentTest, TheProgramExitsNonZeroOnAProblem) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The program knows only the engine's own types.
    Files.Write("SceneList.json", R"({"scenes": ["Lobby"]})");
    Files.Write("Scenes/Lobby.json",
                R"({"objects": [{"name": "Floor"}, {"$template": "Crate", "position": [0, 1, 0]}]})");
    Files.Write("Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
    EXPECT_EQ(RunSandbox("--validate-content --content " + Files.Root().string()), 0);
    Files.Write("Weapons/Knife.json", R"({"$type": "NoSuchType"})");
    EXPECT_EQ(RunSandbox("--validate-content --content " + Files.Root().string()), 1);
    // This root is never created and holds no Knife.json, so here the missing directory alone
    // causes the exit code 1.
    EXPECT_EQ(RunSandbox("--validate-content --content " + (Files.Root() / "missing").string()), 1);
}

}  // namespace
