// Cost of ragdolls and breaking: 20 box-man ragdolls of 16 bodies that lie, blend their bones and
// get up again, one whole frame each (physics step, animators, the ragdoll systems), over the
// whole cycle; and one crate broken into 30 fragments. Times are this thread's processor time.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/characters/death/Destroyable.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/settings/AssetsManager.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Both benchmarks build a Fixture, which boots a scene, lays a floor and makes the entity world,
// and both hand the library their own measured times, so setup and upkeep inside the loop stay out
// of the figures. The ragdoll run keeps the same men through all its iterations, one frame each,
// and knocks them down again when all are up. The crate run makes a new crate in each iteration
// and clears its bodies before the next.
constexpr float kFrame = 1.0f / 64;

struct Fixture {
    Fixture() {
        engine::Time::SetFixedDeltaTime(kFrame);
        game::RegisterGameTypes();
        // Scene sources outlive a fixture, and the library may call a benchmark function several
        // times, so each fixture starts from an empty list.
        engine::SceneManager::ClearSources();
        engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        game::AssetsManager::Reset();
        game::LoadContentTables();
        Source = std::make_shared<engine::CodeSceneSource>();
        Source->Add("Bench", nullptr);
        engine::SceneManager::AddSource(Source);
        Loop.Boot("Bench");
        Shared->World = engine::EcsWorld::Create();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // The box is 2 m high and centred at -1, so its top lies at y = 0, where the men's roots
        // stand.
        floor->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 2.0f, 200.0f});
    }
    ~Fixture() {
        Shared->World->Destroy();
        engine::Content::ClearCache();
        game::AssetsManager::Reset();
    }
    // Members are destroyed in reverse order, so the loop outlives the shared data, and the
    // destructor's body runs while all of them still exist.
    engine::EngineLoop Loop;
    std::shared_ptr<engine::CodeSceneSource> Source;
    std::shared_ptr<game::ASharedData> Shared = std::make_shared<game::ASharedData>();
};

void BM_TwentyRagdollsDownAndUp(benchmark::State& state) {
    Fixture f;
    engine::EcsWorld& world = *f.Shared->World;
    engine::EcsSystems systems(f.Shared->World, f.Shared);
    // The order matters: both systems can see a stop tag before DelHere removes it at the end of
    // the same run.
    systems.Add<game::StopRagdollSystem>();
    systems.Add<game::UpdateSmartRagdollSystem>();
    systems.DelHere<game::StopRagdollTag>();
    systems.Init();
    const engine::ObjRef<engine::GameObject> rig = engine::Content::LoadTemplate("Units/Ragdoll/BoxMan");
    if (!rig) throw std::runtime_error("no box-man rig in the content");
    std::vector<game::SmartRagdoll*> ragdolls;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* root = engine::GameObject::Create("Man");
        // Five men to a row, 3 m apart: i = 7 stands at x = 6, z = 3.
        root->GetTransform()->SetPosition({(i % 5) * 3.0f, 0.0f, (i / 5) * 3.0f});
        engine::GameObject* model = engine::Instantiate(rig.Get(), root->GetTransform(), false);
        (void)model;
        game::SmartRagdoll* ragdoll = root->AddComponent<game::SmartRagdoll>();
        game::EcsFactory::RegisterInEcs(root, world);
        ragdolls.push_back(ragdoll);
    }
    auto frame = [&] {
        f.Loop.RunFrame(kFrame);
        systems.Run();
    };
    // 70 frames of 1/64 s let about 1.1 s of simulated time pass before measuring starts.
    for (int i = 0; i < 70; ++i) frame();
    int cycles = 0;
    for (auto _ : state) {
        // One man who can't animate yet holds back all 20, so they go down together and the timed
        // frames cover the same phases for each.
        bool allUp = true;
        for (const game::SmartRagdoll* r : ragdolls) allUp = allUp && r->CanAnimate();
        if (allUp) {
            for (game::SmartRagdoll* r : ragdolls) {
                r->TriggerRagdoll({0.0f, 2.0f, 6.0f}, r->GetTransform()->Position() + glm::vec3(0, 1, 0));
                game::EcsFactory::GetOrCreate<game::ActiveRagdollTag>(r->EcsEntity(), world);
            }
            // Counts cycles begun, so the last one may be unfinished when the run ends.
            ++cycles;
        }
        // Only the frame is timed; the check and the triggering above are left out.
        const double start = bench::ThreadSeconds();
        frame();
        state.SetIterationTime(bench::ThreadSeconds() - start);
    }
    state.counters["cycles"] = cycles;
    state.counters["bodies"] =
        static_cast<double>(engine::Object::FindObjectsOfType<engine::Rigidbody>().size());
    systems.Destroy();
}

void BM_BreakCrateIntoThirty(benchmark::State& state) {
    Fixture f;
    engine::EcsWorld& world = *f.Shared->World;
    for (auto _ : state) {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
        crate->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
        crate->AddComponent<engine::Rigidbody>();
        game::Destroyable* destroyable = crate->AddComponent<game::Destroyable>();
        game::EcsFactory::RegisterInEcs(crate, world);
        // Only the Destroy call is timed, not building the crate or the frame that follows.
        const double start = bench::ThreadSeconds();
        destroyable->Destroy();
        state.SetIterationTime(bench::ThreadSeconds() - start);
        f.Loop.RunFrame(kFrame);  // the fragments' first step and the crate's destroy
        // Removes every body left in the scene, so fragments don't pile up and slow later
        // iterations.
        for (engine::Rigidbody* body : engine::Object::FindObjectsOfType<engine::Rigidbody>())
            engine::Object::DestroyImmediate(body->GetGameObject());
    }
}

}  // namespace

// The fixed count gives 1600 / 64 = 25 s of simulated time, so the mean spans lying, blending and
// standing frames instead of a short stretch of one phase.
BENCHMARK(BM_TwentyRagdollsDownAndUp)->Iterations(1600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakCrateIntoThirty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
