// The built program as the player meets it: stopped by a signal, started again, given bad folders.
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;
using engine::test::ReadFile;
using engine::test::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

// Starts the sandbox with these arguments (and environment additions), its output going to `output`.
pid_t StartSandbox(const std::vector<std::string>& args, const std::string& output,
                   const std::vector<std::pair<std::string, std::string>>& env = {}) {
    // The variable is read without a null test, so a test must run SKIP_WITHOUT_PROGRAM before it
    // gets here: building a string from a null pointer is undefined.
    const std::string program = std::string(std::getenv("SANDBOX_TEST_BIN_DIR")) + "/app/sandbox";
    // execv takes a null-terminated array of char pointers. These point into `program` and `args`,
    // which stay alive until the fork, and the child has its own copy of them after it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Text still waiting in the stdio buffers is written out now, so that the child does not start
    // with a copy of it.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // In the child, execv returns just when it fails; the child then ends with 127, the code
    // shells use for a command that was not found. _exit leaves out the exit handlers, which
    // belong to the test process.
    if (pid == 0) {
        // Truncating means a second run with the same path replaces the first run's text. Both
        // output streams share this one descriptor and its offset, so neither overwrites the
        // other.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        // Set after the fork, so the test process keeps its own environment. The 1 replaces a
        // value that is already there.
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The caller has to reap the child, which WaitForExit does.
    return pid;
}

// The exit code, 128 + the signal that ended it, or nothing (the program is then killed) when it
// has not ended within `limit`.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const Clock::time_point end = Clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. Once it has ended, the call reaps
    // it, fills `status` and returns the pid, which leaves the loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // SIGKILL cannot be caught or ignored, so the blocking waitpid after it does return, and
        // it leaves no zombie behind.
        if (Clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A program that ends by itself with 2 gives 2; one ended by an unhandled SIGTERM (15) gives
    // 128 + 15 = 143, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the program to its end and gives WaitForExit's code, or -1 after two minutes. No exit code
// or signal maps to -1, so a timeout cannot look like a result.
int RunSandbox(const std::vector<std::string>& args, const std::string& output,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return WaitForExit(StartSandbox(args, output, env), std::chrono::seconds(120)).value_or(-1);
}

// Looks for the text anywhere in the file by reading the whole of it again every 20 ms. It does
// not watch the process, so a program that ended early still costs the full limit.
bool WaitForText(const std::string& file, const std::string& text, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (ReadFile(file).find(text) == std::string::npos) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test.
#define SKIP_WITHOUT_PROGRAM()                                                                         \
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox " \
                                                              "program"

}  // namespace

TEST(SandboxProcess, AStopSignalEndsAnOpenRunWithTheNormalQuitWhichSaves) {
    SKIP_WITHOUT_PROGRAM();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir;
        const std::string output = dir.File("output.txt");
        // No --frames is given, so the run stays open until the signal. The step 0.015625 is 1/64,
        // which binary floating point holds exactly.
        const pid_t pid =
            StartSandbox({"--headless", "--dt", "0.015625", "--data-dir", dir.File("data")}, output);
        // The signal has to wait for this line: one that arrives before the program handles it
        // would end it by the default action, with 143 for SIGTERM instead of 0.
        ASSERT_TRUE(WaitForText(output, "sandbox: running", std::chrono::seconds(60))) << ReadFile(output);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames of the boot scene
        const Clock::time_point sent = Clock::now();
        ::kill(pid, signal);
        const std::optional<int> code = WaitForExit(pid, std::chrono::seconds(10));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        ASSERT_TRUE(code) << "still running 10 s after the signal\n" << ReadFile(output);
        EXPECT_EQ(*code, 0) << ReadFile(output);
        std::cerr << "[ info ] exited " << took.count() << " ms after the signal\n";
        // Read after the process has ended, so this sees what the quit really left on disk.
        const PrefsMap stored = SqlitePrefsBackend(dir.File("data/prefs.db")).Load();
        EXPECT_EQ(stored.count("game_state_save"), 1u) << "the quit did not save the game state";
        const std::string log = ReadFile(dir.File("data/sandbox.log"));
        EXPECT_TRUE(Contains(log, "frames run (stopped by a signal)")) << log;
        EXPECT_FALSE(Contains(log, "[error]")) << log;
    }
}

TEST(SandboxProcess, ASecondRunKeepsTheFirstRunsLogAsDotOne) {
    SKIP_WITHOUT_PROGRAM();
    TempDir dir;
    const std::string data = dir.File("data");
    // Different frame counts tell the two runs' logs apart.
    for (const char* frames : {"1", "2"})
        ASSERT_EQ(RunSandbox({"--headless", "--frames", frames, "--data-dir", data}, dir.File("output.txt")),
                  0)
            << ReadFile(dir.File("output.txt"));
    EXPECT_TRUE(Contains(ReadFile(data + "/sandbox.log.1"), "sandbox: 1 frames run"));
    EXPECT_TRUE(Contains(ReadFile(data + "/sandbox.log"), "sandbox: 2 frames run"));
    // The first run's text was moved away, not followed by the second run's in the same file.
    EXPECT_FALSE(Contains(ReadFile(data + "/sandbox.log"), "sandbox: 1 frames run"));
}

TEST(SandboxProcess, AnEmptyDataFolderNeverBecomesThePlayersOwn) {
    SKIP_WITHOUT_PROGRAM();
    TempDir dir;
    // Where the player's own folder would be, from either variable.
    const std::vector<std::pair<std::string, std::string>> env = {{"XDG_DATA_HOME", dir.File("xdg")},
                                                                  {"HOME", dir.File("home")}};
    // Both variables point into `dir`, so a fall back to the default folder would show up in the
    // listing below. The run has to be refused with code 2 instead.
    EXPECT_EQ(RunSandbox({"--headless", "--frames", "1", "--data-dir", ""}, dir.File("output.txt"), env), 2);
    EXPECT_TRUE(
        Contains(ReadFile(dir.File("output.txt")), "option '--data-dir' needs a value, not an empty text"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"output.txt"})) << "something was written";
}
