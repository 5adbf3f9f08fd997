// The log file: kept from the previous run, errors on disk at once, raw lines for crashes.
#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::test::ReadFile;
using engine::test::TempDir;
using engine::test::WriteFile;

namespace {

// Log is shared by the whole process, so SetUp and TearDown change and restore its console switch
// around each test.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the log has let go of its
        // file by the time _dir goes.
        Log::SetFile("");
        Log::SetConsoleEnabled(true);
    }
    bool Has(const std::string& file, const std::string& part) {
        return ReadFile(_dir.File(file)).find(part) != std::string::npos;
    }

    TempDir _dir;
    // Initialised from _dir, so it must stay declared after it.
    std::string _path = _dir.File("sandbox.log");
};

}  // namespace

TEST_F(LogFile, ARunKeepsThePreviousRunsLogAsDotOne) {
    WriteFile(_path + ".1", "the run before the last\n");
    Log::StartRunFile(_path);
    Log::Warning("first run");
    Log::StartRunFile(_path);
    // The second start has moved "first run" to the .1 file, where it replaces the seeded text;
    // this line goes to a new file.
    Log::Warning("second run");
    Log::Flush();
    EXPECT_TRUE(Has("sandbox.log.1", "first run"));
    EXPECT_FALSE(Has("sandbox.log.1", "second run"));
    EXPECT_FALSE(Has("sandbox.log.1", "the run before the last")) << "only one earlier run is kept";
    EXPECT_TRUE(Has("sandbox.log", "second run"));
    EXPECT_FALSE(Has("sandbox.log", "first run"));
    // The exact list also rules out a .2 file or a leftover from the renaming.
    EXPECT_EQ(_dir.Entries(), (std::vector<std::string>{"sandbox.log", "sandbox.log.1"}));
}

TEST_F(LogFile, AFirstRunStartsWithoutAnEarlierLog) {
    Log::StartRunFile(_path);
    Log::Warning("only run");
    // Read back without a Flush, since a warning is written at once.
    EXPECT_TRUE(Has("sandbox.log", "only run"));
    EXPECT_EQ(_dir.Entries(), (std::vector<std::string>{"sandbox.log"}));
}

TEST_F(LogFile, WarningsAndErrorsReachTheFileAtOnceAndInfoLinesOnAFlush) {
    Log::StartRunFile(_path);
    Log::Info("an info line");
    Log::Error("an error line");
    EXPECT_TRUE(Has("sandbox.log", "[error] an error line"));
    Log::Warning("a warning line");
    EXPECT_TRUE(Has("sandbox.log", "[warning] a warning line"));
    Log::Info("a later info line");
    Log::Flush();
    const std::string text = ReadFile(_path);
    // The waiting info line must come out ahead of the error that forced the write. If it were
    // missing, find would give npos, the largest value, and the check would fail.
    EXPECT_LT(text.find("an info line"), text.find("an error line"));
    EXPECT_NE(text.find("[info] a later info line"), std::string::npos);
}

TEST_F(LogFile, AFatalLineIsAppendedAfterTheLinesWrittenBeforeIt) {
    Log::StartRunFile(_path);
    Log::Error("before the crash");
    Log::WriteFatal("the crash");
    Log::SetFile("");
    Log::WriteFatal("after the file closed");  // the console alone
    const std::string text = ReadFile(_path);
    // One unbroken string, so nothing may stand between the two lines, and the fatal one carries
    // the error prefix and its own newline.
    EXPECT_NE(text.find("[error] before the crash\n[error] the crash\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the file closed"), std::string::npos);
}
