// Save times of the preferences store on disk: the whole game save (1 MB) and one small key.
// The store lives under $TMPDIR (default /tmp); point TMPDIR at the disk that user data will use.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// A fresh store folder for one benchmark, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        const std::string base = (std::filesystem::temp_directory_path() / "sandbox-prefs-bench-").string();
        _folder = base + std::to_string(::getpid());
        std::filesystem::remove_all(_folder);
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>((_folder / "prefs.db").string()));
    }
    ~BenchStore() {
        PlayerPrefs::Reset();
        std::filesystem::remove_all(_folder);
    }

private:
    std::filesystem::path _folder;
};

std::string SaveText(size_t size) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7919) % 26);
    return text;
}

void BM_SaveOneMegabyteValue(benchmark::State& state) {
    BenchStore store;
    std::string text = SaveText(1 << 20);
    uint64_t counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A different value each time, so every save really writes the megabyte.
        const std::string stamp = std::to_string(++counter);
        text.replace(0, stamp.size(), stamp);
        PlayerPrefs::SetString("game_state_save", text);
        state.ResumeTiming();
        if (!PlayerPrefs::Save()) throw std::runtime_error("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_SaveOneMegabyteValue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSmallKey(benchmark::State& state) {
    BenchStore store;
    // The big save sits in the store too, unchanged: only the small key is written.
    PlayerPrefs::SetString("game_state_save", SaveText(1 << 20));
    PlayerPrefs::Save();
    int32_t counter = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("music_volume", ++counter);
        if (!PlayerPrefs::Save()) throw std::runtime_error("save failed");
    }
}
BENCHMARK(BM_SaveSmallKey)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
