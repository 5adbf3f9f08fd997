// Killing the game in the middle of saves must leave one whole save on disk, never a mix.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

using namespace engine;
using engine::test::TempDir;

namespace {

constexpr int kCounters = 40;
constexpr size_t kBlobSize = 100 * 1024;

std::string CounterKey(int i) {
    return "counter" + std::to_string(i);
}

// The save text of state k: 100 KB that differ from every other state's.
std::string Blob(int k) {
    return std::to_string(k) + ":" + test::NoiseBytes(kBlobSize, static_cast<uint64_t>(k));
}

// State k: every counter holds k, the float k and the blob of k.
void WriteState(int k) {
    for (int i = 0; i < kCounters; ++i) PlayerPrefs::SetInt(CounterKey(i), k);
    PlayerPrefs::SetFloat("float", static_cast<float>(k));
    PlayerPrefs::SetString("game_state_save", Blob(k));
}

// Which whole state the store holds (0 for an empty store), or -1 with `problem` set.
int StateOf(const PrefsMap& values, std::string& problem) {
    if (values.empty()) return 0;
    if (values.size() != kCounters + 2) {
        problem = "holds " + std::to_string(values.size()) + " keys";
        return -1;
    }
    const auto* first = std::get_if<int32_t>(&values.at(CounterKey(0)));
    if (!first) {
        problem = "counter0 is not an int";
        return -1;
    }
    const int k = *first;
    for (int i = 1; i < kCounters; ++i)
        if (values.at(CounterKey(i)) != PrefsValue(k)) {
            problem = CounterKey(i) + " disagrees with counter0 = " + std::to_string(k);
            return -1;
        }
    if (values.at("float") != PrefsValue(static_cast<float>(k))) {
        problem = "float disagrees with counter0 = " + std::to_string(k);
        return -1;
    }
    if (values.at("game_state_save") != PrefsValue(Blob(k))) {
        problem = "the save text is not the one of state " + std::to_string(k);
        return -1;
    }
    return k;
}

// The child: continues from the state on disk and saves states k+1, k+2, ... until killed,
// telling the parent of each completed save so that kills never depend on the machine's speed.
[[noreturn]] void WriteStatesForever(const std::string& path, int readyFd) {
    PlayerPrefs::Reset();
    (void)!::write(readyFd, "r", 1);
    PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(path));
    for (int k = PlayerPrefs::GetInt(CounterKey(0)) + 1;; ++k) {
        WriteState(k);
        if (!PlayerPrefs::Save()) ::_exit(3);
        (void)!::write(readyFd, "s", 1);
    }
}

}  // namespace

TEST(PrefsCrash, KillingTheWriterAtRandomMomentsLeavesOneWholeStateThatNeverGoesBack) {
    Log::SetConsoleEnabled(false);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The kill moments are random but seeded; the sleep only spreads them over the child's saves.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    constexpr int kRounds = 50;
    int lastK = 0, roundsAdvanced = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Let one to three saves complete, then kill at a random moment of the ones after.
        engine::test::KillWriterDuringASave([&](int fd) { WriteStatesForever(path, fd); }, 1 + round % 3,
                                            std::chrono::microseconds(delayUs(random)));
        if (HasFatalFailure()) return;

        LogCapture capture;
        std::string problem;
        const int k = StateOf(SqlitePrefsBackend(path).Load(), problem);
        ASSERT_TRUE(capture.Lines().empty()) << capture.Lines()[0].Text;
        ASSERT_GE(k, 0) << problem;
        ASSERT_GE(k, lastK) << "a completed save was lost";
        if (k > lastK) ++roundsAdvanced;
        lastK = k;
        ASSERT_TRUE(dir.Entries("prefs.db.corrupt").empty());
    }
    // Every round let at least one save complete before its kill.
    EXPECT_EQ(roundsAdvanced, kRounds);
    EXPECT_GE(lastK, kRounds);
    std::cerr << "[ info ] " << roundsAdvanced << " of " << kRounds << " rounds saved, last state " << lastK
              << "\n";
    Log::SetConsoleEnabled(true);
}
