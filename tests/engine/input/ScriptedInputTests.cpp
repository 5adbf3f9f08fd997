// Input scripts that cannot be read as written: each bad step is one error line naming it, and
// the script is refused (the program then exits with code 2), so that a run never quietly plays
// differently from its script.
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// Wraps `inner` in as many bracket pairs as asked: Nested(3) is [[[]]]. The count must not be
// negative, as the cast to size_t would turn it into a huge length.
std::string Nested(int levels, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(levels), '[') + inner +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST(InputScript, EachBadStepIsOneLineNamingItAndTheScriptIsRefused) {
    struct Case {
        const char* Step;  // placed second, after a good step
        const char* Line;  // the whole error line
    };
    // Steps are counted from 0, so the bad one, placed second, is step 1 in each line. The
    // brackets repeat the frame as the JSON has it, quotes included, or say "no frame". The value
    // 18446744073709551615 is the largest 64-bit unsigned number, whole and positive but beyond
    // any signed 64-bit frame count. 1e300 is a valid JSON number that does not fit the floats of
    // a glm::vec2, so it is refused like a missing coordinate.
    const Case cases[] = {
        {R"({"down": ["W"]})", "bad.json step 1 (no frame): needs a 'frame' number of 0 or more"},
        {R"({"frame": -1, "up": ["W"]})", "bad.json step 1 (frame -1): needs a 'frame' number of 0 or more"},
        {R"({"frame": "5"})", "bad.json step 1 (frame \"5\"): needs a 'frame' number of 0 or more"},
        {R"({"frame": 2.5})", "bad.json step 1 (frame 2.5): needs a 'frame' number of 0 or more"},
        {R"({"frame": 18446744073709551615})",
         "bad.json step 1 (frame 18446744073709551615): needs a 'frame' number of 0 or more"},
        {R"({"frame": 5, "down": ["W", "Jump"]})",
         "bad.json step 1 (frame 5): unknown key \"Jump\" in 'down'"},
        {R"({"frame": 5, "down": [7]})", "bad.json step 1 (frame 5): key 7 in 'down' is not a key name"},
        {R"({"frame": 5, "up": "W"})", "bad.json step 1 (frame 5): 'up' is not a list of key names"},
        {R"({"frame": 5, "dwon": ["W"]})", "bad.json step 1 (frame 5): has an unknown field 'dwon'"},
        {R"({"frame": 6, "pointer": {"x": 1}})",
         "bad.json step 1 (frame 6): pointer needs numbers 'x' and 'y'"},
        {R"({"frame": 6, "pointer": {"x": 1e300, "y": 2}})",
         "bad.json step 1 (frame 6): pointer needs numbers 'x' and 'y'"},
        {R"({"frame": 6, "pointer": {"id": "a", "x": 1, "y": 2}})",
         "bad.json step 1 (frame 6): pointer has an 'id' \"a\" that is not a whole number of 0 or more"},
        {R"({"frame": 6, "pointer": {"id": 1.5, "x": 1, "y": 2}})",
         "bad.json step 1 (frame 6): pointer has an 'id' 1.5 that is not a whole number of 0 or more"},
        {R"({"frame": 6, "pointer": {"id": -3, "x": 1, "y": 2}})",
         "bad.json step 1 (frame 6): pointer has an 'id' -3 that is not a whole number of 0 or more"},
        {R"({"frame": 6, "pointer": {"x": 1, "y": 2, "phase": 1}})",
         "bad.json step 1 (frame 6): pointer has an unknown pointer phase 1 (down, move or up)"},
        {R"({"frame": 7, "pointer": {"x": 1, "y": 2, "phase": "hover"}})",
         "bad.json step 1 (frame 7): pointer has an unknown pointer phase \"hover\" (down, move or up)"},
        {R"({"frame": 7, "pointer": [{"x": 1, "y": 2}, 3]})",
         "bad.json step 1 (frame 7): pointer 1 is not an object"},
        {R"({"frame": 7, "pointer": "down"})", "bad.json step 1 (frame 7): pointer is not an object"},
        {R"("W")", "bad.json step 1 (no frame): is not an object with a 'frame'"},
        // Every problem of a step shares its one line.
        {R"({"frame": 8, "down": ["Jump"], "pointer": {"y": 2, "phase": "hover"}})",
         "bad.json step 1 (frame 8): unknown key \"Jump\" in 'down'; pointer needs numbers 'x' and 'y'; "
         "pointer has an unknown pointer phase \"hover\" (down, move or up)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Step);
        // A new capture for each row keeps the lines of earlier rows out of the comparison below.
        LogCapture capture;
        std::string error;
        // The good step in front shows that a script is refused as a whole, even when part of it
        // can be read.
        const std::string text = std::string(R"([{"frame": 1, "down": ["W"]}, )") + c.Step + "]";
        EXPECT_EQ(ScriptedInput::Parse(text, "bad.json", &error), nullptr);
        // Comparing the whole list checks the wording and also that there is no second line.
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
        // The returned error carries the tally of bad steps; what is wrong with each is found in
        // the log alone.
        EXPECT_EQ(error,
                  "bad.json: 1 of 2 steps cannot be read (each is named in the log); the script is refused");
    }
}

TEST(InputScript, EveryBadStepIsNamedBeforeTheScriptIsRefused) {
    LogCapture capture;
    std::string error;
    // Steps 0 and 2 are bad with a good one between them, so the reader has to go on past the
    // first problem and past a good step to report both.
    EXPECT_EQ(ScriptedInput::Parse(R"([{"frame": "a"}, {"frame": 2}, {"frame": 3, "up": [null]}])", "s.json",
                                   &error),
              nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"s.json step 0 (frame \"a\"): needs a 'frame' number of 0 or more",
                                        "s.json step 2 (frame 3): key null in 'up' is not a key name"}));
    // Two bad steps out of three are counted, in agreement with the two lines above.
    EXPECT_NE(error.find("2 of 3 steps"), std::string::npos);
}

TEST(InputScript, AScriptThatIsNoListOfStepsIsRefusedWithItsReason) {
    struct Case {
        std::string Text;
        std::string ErrorPart;
    };
    // `[{"frame": 1` is 12 characters long, so column 13 is the place just past its end. 1e400 is
    // beyond the range of a double, about 1.8e308, and so fails while the JSON is parsed, unlike
    // 1e300, which parses and is turned down later as a coordinate. Nested(33) and Nested(32)
    // stand on either side of the depth limit. In the latter the outer pair is the list of steps
    // and the 31 pairs inside it are its one step.
    const Case cases[] = {
        {R"({"frame": 1})", "s.json: an input script is a JSON list of steps"},
        {R"([{"frame": 1)", "s.json: parse error at line 1, column 13"},
        {R"([{"frame": 1e400}])", "s.json: number overflow parsing '1e400'"},
        {R"([{"frame": 1, "pointer": {"x": -1e999, "y": 0}}])", "number overflow parsing '-1e999'"},
        {Nested(10000), "s.json: nests arrays and objects more than 32 levels deep"},
        {Nested(33), "nests arrays and objects more than 32 levels deep"},
        // 32 levels are read: the nested lists are steps, which then cannot be read.
        {Nested(32), "s.json: 1 of 1 steps cannot be read"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters because Nested(10000) alone is 20000 long; substr
        // takes a shorter text whole.
        SCOPED_TRACE(c.Text.substr(0, 60));
        LogCapture capture;
        std::string error;
        EXPECT_EQ(ScriptedInput::Parse(c.Text, "s.json", &error), nullptr);
        // A part of the message is enough here, so the table need not repeat the parser's full
        // wording.
        EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << error;
        // The file's own problem is the reason returned; only bad steps are log lines.
        EXPECT_LE(capture.Texts(LogLevel::Error).size(), 1u);
    }
}

TEST(InputScript, LoadReadsAFileAndRefusesOneWithABadStep) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandbox-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before Load opens it.
    std::ofstream(dir / "good.json")
        << R"([{"frame": 2, "down": ["W"]}, {"frame": 1, "pointer": {"x": 3, "y": 4}}])";
    std::ofstream(dir / "bad.json")
        << R"([{"frame": 2, "down": ["W"]}, {"frame": 3, "pointer": {"id": "a", "x": 3, "y": 4}}])";
    std::string error;
    auto good = ScriptedInput::Load((dir / "good.json").string(), &error);
    ASSERT_NE(good, nullptr) << error;
    // This has to be fatal, as the lines below index into the steps.
    ASSERT_EQ(good->Steps().size(), 2u);
    // The file gives frame 2 before frame 1, so index 0 is the step that was written second.
    EXPECT_EQ(good->Steps()[0].Frame, 1);  // in frame order
    EXPECT_EQ(good->Steps()[0].Pointers[0].Position, glm::vec2(3, 4));
    EXPECT_EQ(good->Steps()[1].Down, std::vector<KeyCode>{KeyCode::W});

    // The capture starts after the good file was loaded, so the count below belongs to the bad
    // one.
    LogCapture capture;
    EXPECT_EQ(ScriptedInput::Load((dir / "bad.json").string(), &error), nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    // The line is matched from the file name on, so the test does not depend on how the directory
    // in front of it is shown.
    EXPECT_TRUE(
        capture.HasContaining(LogLevel::Error, "bad.json step 1 (frame 3): pointer has an 'id' \"a\""));
    // A missing file also gives a null script, with its reason in `error`. The text there is
    // replaced on each failed Load, so the check that follows reads this call's reason.
    EXPECT_FALSE(ScriptedInput::Load((dir / "none.json").string(), &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
