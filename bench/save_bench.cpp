// Save and load of the game state with 1,000 placed objects in its scene saves. Save is the whole
// auto-save write: JSON text, the store's transaction on disk. Load is what start-up does: read the
// text from the store and build the tree. The store lives under $TMPDIR (default /tmp).
//   BM_SaveTextOf10000Objects: the save text of a state with 10,000 placed objects, written from
//     the records into the reused buffer, against the JSON library's own dump of the same state's
//     tree, timed in turns; "ratio" is the median save over the median dump (the aim: at most 1.5,
//     and the save under 20 ms). "tree_writer_ms" is the earlier writer: the tree, then its dump.
//   BM_LoadOf10000Objects: the game state's load from the store against the library's parse of
//     the same text plus the reflection copy of the parsed value into new records, in turns;
//     "ratio" is the median load over the median parse and copy (the aim: at most 1.2).
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>
#include <stdexcept>
#include <string>

using namespace engine;
using namespace game;

namespace {

constexpr int kObjects = 1000;

// A played-in state: a few contents and items, and one map snapshot of 1,000 placed objects.
GameState PlayedState(int objects = kObjects) {
    GameState state;
    for (int i = 0; i < 40; ++i) state.ContentsState.GetOrCreate("Content" + std::to_string(i)).Points = i;
    state.InventoryState.Items.Set("Coins", 12345);
    state.OwnershipState.OwnedWeapons = {"Pistol", "Rifle", "Harpoon"};
    SceneSaveData scene{"12/26/2026 6:37 AM", "Forest", Application::Version(), {}};
    for (int i = 0; i < objects; ++i) {
        ObjectSaveData object;
        object.name = "/Crate (" + std::to_string(i) + ")";
        object.data.Set("ID", "Crate");
        object.data.Set("position", std::to_string(i * 0.37) + "," + std::to_string(i % 17) + ",-12.5");
        object.data.Set("scale", "1,1,1");
        object.data.Set("rotation", "0,0.7071068,0,0.7071068");
        scene.objectDatas.push_back(std::move(object));
    }
    state.SceneSaves.AddSave(std::move(scene));
    return state;
}

class BenchStore {
public:
    BenchStore() {
        Log::SetConsoleEnabled(false);
        _folder =
            std::filesystem::temp_directory_path() / ("sandbox-save-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        Open();
        GameStateManager::GameState() = PlayedState();
    }
    ~BenchStore() {
        PlayerPrefs::Reset();
        GameStateManager::Reset();
        std::filesystem::remove_all(_folder);
        Log::SetConsoleEnabled(true);
    }
    void Open() {
        PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>((_folder / "prefs.db").string()));
    }

private:
    std::filesystem::path _folder;
};

void BM_SaveGameState(benchmark::State& bench) {
    BenchStore store;
    int64_t counter = 0;
    for (auto _ : bench) {
        // A change each time, as between two auto-saves, so every save really writes.
        GameStateManager::GameState().StatisticState.LaunchCount = static_cast<int32_t>(++counter);
        if (!SaveManager::SaveGameState()) throw std::runtime_error("save failed");
    }
    bench.counters["text_KB"] =
        static_cast<double>(PlayerPrefs::GetString(SaveManager::GameStateKey).size()) / 1024;
}
BENCHMARK(BM_SaveGameState)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGameState(benchmark::State& bench) {
    BenchStore store;
    if (!SaveManager::SaveGameState()) throw std::runtime_error("save failed");
    for (auto _ : bench) {
        GameStateManager::Reset();
        const GameState& state = GameStateManager::GameState();
        if (state.SceneSaves.saves.at(0).objectDatas.size() != kObjects)
            throw std::runtime_error("load lost objects");
    }
}
BENCHMARK(BM_LoadGameState)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load including opening the store file, as a start-up does.
void BM_LoadGameStateWithStoreOpen(benchmark::State& bench) {
    BenchStore store;
    if (!SaveManager::SaveGameState()) throw std::runtime_error("save failed");
    for (auto _ : bench) {
        PlayerPrefs::Reset();
        GameStateManager::Reset();
        store.Open();
        const GameState& state = GameStateManager::GameState();
        if (state.SceneSaves.saves.at(0).objectDatas.size() != kObjects)
            throw std::runtime_error("load lost objects");
    }
}
BENCHMARK(BM_LoadGameStateWithStoreOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kManyObjects = 10000;

template <class F>
double TimeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveTextOf10000Objects(benchmark::State& bench) {
    const GameState state = PlayedState(kManyObjects);
    const nlohmann::ordered_json tree = ToJson(state);
    std::string text;
    WriteJsonInto(text, state);  // the buffer has grown, as after the first save of a session
    if (text != tree.dump()) throw std::runtime_error("the save text differs from the library's dump");
    std::vector<double> save, dump, treeWriter;
    for (auto _ : bench) {
        save.push_back(TimeMs([&] { WriteJsonInto(text, state); }));
        benchmark::DoNotOptimize(text.data());
        dump.push_back(TimeMs([&] {
            std::string out = tree.dump();
            benchmark::DoNotOptimize(out.data());
        }));
        treeWriter.push_back(TimeMs([&] {
            std::string out = ToJson(state).dump();
            benchmark::DoNotOptimize(out.data());
        }));
    }
    bench.counters["save_ms"] = bench::Median(save);
    bench.counters["library_dump_ms"] = bench::Median(dump);
    bench.counters["tree_writer_ms"] = bench::Median(treeWriter);
    bench.counters["ratio"] = bench::Median(save) / bench::Median(dump);
    bench.counters["text_KB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_SaveTextOf10000Objects)->Unit(benchmark::kMillisecond)->Iterations(31);

void BM_LoadOf10000Objects(benchmark::State& bench) {
    Log::SetConsoleEnabled(false);
    PlayerPrefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    GameStateManager::Reset();
    GameStateManager::GameState() = PlayedState(kManyObjects);
    if (!SaveManager::SaveGameState()) throw std::runtime_error("save failed");
    const std::string text = PlayerPrefs::GetString(SaveManager::GameStateKey);
    std::vector<double> load, parseAndCopy;
    for (auto _ : bench) {
        load.push_back(TimeMs([&] {
            GameStateManager::Reset();
            if (GameStateManager::GameState().SceneSaves.saves.at(0).objectDatas.size() != kManyObjects)
                throw std::runtime_error("load lost objects");
        }));
        parseAndCopy.push_back(TimeMs([&] {
            const nlohmann::json parsed = nlohmann::json::parse(text);
            GameState copy;
            ReadContext ctx;
            if (!ReadJsonValue(parsed, copy, ctx) || copy.SceneSaves.saves.at(0).objectDatas.size() != kManyObjects)
                throw std::runtime_error("copy lost objects");
        }));
    }
    bench.counters["load_ms"] = bench::Median(load);
    bench.counters["parse_and_copy_ms"] = bench::Median(parseAndCopy);
    bench.counters["ratio"] = bench::Median(load) / bench::Median(parseAndCopy);
    PlayerPrefs::Reset();
    GameStateManager::Reset();
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LoadOf10000Objects)->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace

BENCHMARK_MAIN();
