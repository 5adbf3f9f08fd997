// A crash writes its reason into the log file before the program ends the way it would have.
#include "engine/app/CrashReport.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

using namespace engine;
using engine::test::ReadFile;
using engine::test::TempDir;

namespace {

// A separate function that is not noexcept, so the exception first travels up to
// CallWithoutCatching and meets the noexcept boundary there.
[[noreturn]] void ThrowFromTheFrame() {
    throw std::runtime_error("the frame broke");
}

// An exception leaving a noexcept function goes to std::terminate, like one leaving main().
void CallWithoutCatching() noexcept {
    ThrowFromTheFrame();
}

// Called inside the death test statements, so the log settings and the crash handlers change the
// child process and not the test program itself.
void StartLogAndCrashReport(const std::string& path) {
    Log::SetConsoleEnabled(false);
    Log::StartRunFile(path);
    InstallCrashReport();
    Log::Info("a line before the crash");  // buffered: must not be lost
}

}  // namespace

TEST(CrashReportDeathTest, AnUncaughtExceptionWritesItsMessageToTheLog) {
    TempDir dir;
    const std::string path = dir.File("sandbox.log");
    // The child must die from SIGABRT itself; an ordinary exit with an error code would not match.
    // The pattern is checked against the child's stderr, and the log file is read afterwards by
    // the parent.
    EXPECT_EXIT(
        {
            StartLogAndCrashReport(path);
            CallWithoutCatching();
        },
        ::testing::KilledBySignal(SIGABRT), "\\[error\\] sandbox: uncaught exception: the frame broke");
    const std::string text = ReadFile(path);
    const size_t before = text.find("[info] a line before the crash");
    const size_t crash = text.find("[error] sandbox: uncaught exception: the frame broke\n");
    ASSERT_NE(before, std::string::npos) << text;
    ASSERT_NE(crash, std::string::npos) << text;
    EXPECT_LT(before, crash);
    // std::terminate ends in abort, which raises SIGABRT. The signal report must stay silent then,
    // or one crash would appear twice.
    EXPECT_EQ(text.find("SIGABRT"), std::string::npos) << "the abort that follows is the same crash";
}

TEST(CrashReportDeathTest, AFatalSignalWritesItsNameToTheLogAndStillEndsTheProgram) {
    struct Case {
        int Signal;
        const char* Line;
    };
    // The death test's pattern is a regular expression: the name is enough there.
    auto pattern = [](const Case& c) {
        // Cuts at the bracket, where a regular expression would start a group: "... signal SIGBUS
        // (bad memory access)" becomes "... signal SIGBUS".
        const std::string line = c.Line;
        return "\\[error\\] " + line.substr(0, line.find(" ("));
    };
    const Case cases[] = {
        {SIGSEGV, "sandbox: crashed with signal SIGSEGV (invalid memory access)"},
        {SIGABRT, "sandbox: crashed with signal SIGABRT (aborted)"},
        {SIGBUS, "sandbox: crashed with signal SIGBUS (bad memory access)"},
        {SIGFPE, "sandbox: crashed with signal SIGFPE (arithmetic error)"},
        {SIGILL, "sandbox: crashed with signal SIGILL (illegal instruction)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // A new folder for each signal, so the line of an earlier case cannot pass for this one.
        TempDir dir;
        const std::string path = dir.File("sandbox.log");
        EXPECT_EXIT(
            {
                StartLogAndCrashReport(path);
                std::raise(c.Signal);
            },
            ::testing::KilledBySignal(c.Signal), pattern(c));
        // The full line, including the reason in brackets, is compared here as plain text. The
        // newline makes sure that nothing follows it.
        EXPECT_NE(ReadFile(path).find(std::string("[error] ") + c.Line + "\n"), std::string::npos)
            << ReadFile(path);
    }
}
