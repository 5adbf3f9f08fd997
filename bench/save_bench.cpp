// Save and load of the game state with 1,000 placed objects in its scene saves. Save is the whole
// auto-save write: JSON text, the store's transaction on disk. Load is what start-up does: read the
// text from the store and build the tree. The store lives under $TMPDIR (default /tmp).
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace engine;
using namespace game;

namespace {

constexpr int kObjects = 1000;

// A played-in state: a few contents and items, and one map snapshot of 1,000 placed objects.
GameState PlayedState() {
    GameState state;
    for (int i = 0; i < 40; ++i) state.ContentsState.GetOrCreate("Content" + std::to_string(i)).Points = i;
    state.InventoryState.Items.Set("Coins", 12345);
    state.OwnershipState.OwnedWeapons = {"Pistol", "Rifle", "Harpoon"};
    SceneSaveData scene{"12/26/2026 6:37 AM", "Forest", Application::Version(), {}};
    for (int i = 0; i < kObjects; ++i) {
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

}  // namespace

BENCHMARK_MAIN();
