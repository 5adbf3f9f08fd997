// Scene saves with 500 placed crates of the shipped catalogue in an otherwise empty scene.
//   BM_SnapshotOf500PlacedObjects: SceneSaveManager::SaveScene, the snapshot alone (the aim is
//     under 5 ms).
//   BM_RestoreOf500PlacedObjects: the restore of that snapshot into the empty scene: 500 copies
//     made from the catalogue by id and put at their saved transforms (the aim is under 50 ms).
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/frame/Facade.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/scenesave/SceneRestore.h"
#include "game/world/scenesave/SceneSaveManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using engine::GameObject;

// Crates are laid on a grid, and the two benchmarks time capturing them into a SceneSaveData and
// rebuilding them from one. Both use a single PlacedScene, which sets up the engine, content and
// scene once and finds the crate to copy. Because that scene is shared, each benchmark clears it
// before placing its crates and again when it ends.
constexpr int kPlaced = 500;

class PlacedScene {
public:
    PlacedScene() {
        engine::Time::SetFixedDeltaTime(1.0f / 64);
        game::RegisterGameTypes();
        engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        game::LoadContentTables();
        auto source = std::make_shared<engine::CodeSceneSource>();
        source->Add("Bench", nullptr);
        engine::SceneManager::AddSource(source);
        engine::SceneManager::LoadSceneNow("Bench");
        // Null entries are skipped, and with several matches the last one wins.
        for (const auto& entry : game::Facade::AllContentComponents())
            if (entry && entry->ContentId() == "Crate") Crate = entry->GetGameObject();
        // Thrown while the static in Scene() is being built, this leaves it unbuilt, so a later
        // call would try again.
        if (!Crate) throw std::runtime_error("no Crate in the shipped catalogue");
    }
    void Place() {
        // Rows of 25 at 1.5 spacing: i = 26 lands at x 1.5, z 1.5, turned 182 degrees.
        for (int i = 0; i < kPlaced; ++i) {
            GameObject* copy = engine::Instantiate(Crate);
            copy->GetTransform()->SetPosition({(i % 25) * 1.5f, 0.0f, (i / 25) * 1.5f});
            copy->GetTransform()->SetEulerAngles({0.0f, i * 7.0f, 0.0f});
        }
    }
    // Crate has to outlive this call, since Place copies it afterwards.
    static void Clear() {
        for (game::ContentComponent* content :
             engine::Object::FindObjectsOfType<game::ContentComponent>(true))
            engine::Object::DestroyImmediate(content->GetGameObject());
    }
    const GameObject* Crate = nullptr;
};

PlacedScene& Scene() {
    static PlacedScene scene;
    return scene;
}

void BM_SnapshotOf500PlacedObjects(benchmark::State& state) {
    PlacedScene& scene = Scene();
    PlacedScene::Clear();
    scene.Place();
    size_t entries = 0;
    for (auto _ : state) {
        // The snapshot is freed at the end of each pass, inside the timing.
        game::SceneSaveData save = game::SceneSaveManager::SaveScene();
        entries = save.objectDatas.size();
        benchmark::DoNotOptimize(save);
    }
    state.counters["entries"] = static_cast<double>(entries);
    PlacedScene::Clear();
}
BENCHMARK(BM_SnapshotOf500PlacedObjects)->Unit(benchmark::kMillisecond);

void BM_RestoreOf500PlacedObjects(benchmark::State& state) {
    PlacedScene& scene = Scene();
    PlacedScene::Clear();
    scene.Place();
    // Taken once, before the loop's first Clear removes the placed crates, and reused by every
    // pass.
    const game::SceneSaveData save = game::SceneSaveManager::SaveScene();
    for (auto _ : state) {
        // Clearing is untimed and comes before the restore, so the last pass leaves its copies
        // standing for the count below.
        state.PauseTiming();
        PlacedScene::Clear();
        state.ResumeTiming();
        game::RestoreSnapshot(save);
    }
    state.counters["restored"] =
        static_cast<double>(engine::Object::FindObjectsOfType<game::ContentComponent>().size());
    PlacedScene::Clear();
}
BENCHMARK(BM_RestoreOf500PlacedObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
