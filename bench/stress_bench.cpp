// Cost of a whole sandbox frame under load: the AI arena booted headless with its own pipeline,
// plus 1,000 crates with health, 100 enemy units with brains and agents, and 20 box-man ragdolls
// that are knocked down and get up again. One iteration is one whole frame (fixed steps, physics,
// every pipeline row, the components' updates) in this thread's processor time. A second pass
// times each pipeline system on its own; the closing note lists the ten costliest.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/characters/ai/MoveAgent.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/SandboxGame.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 64;

std::map<std::string, double> g_systemSeconds;
int g_systemFrames = 0;

class StressScene {
public:
    StressScene() {
        bench::BootShippedScene(_loop, "Map_AIArena", kFrame);
        Frames(2);
        const auto games = engine::Object::FindObjectsOfType<game::SandboxGame>();
        if (games.empty() || !game::Facade::SharedData)
            throw std::runtime_error("the arena has no sandbox game");
        Game = games.front();
        engine::EcsWorld& world = *game::Facade::SharedData->World;
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* crate = engine::GameObject::Create("Crate");
            crate->GetTransform()->SetPosition(
                {-40.0f + (i % 40) * 2.0f, 0.5f + (i / 400) * 1.1f, 30.0f + (i / 40 % 10) * 2.0f});
            crate->AddComponent<engine::BoxCollider>();
            crate->AddComponent<engine::Rigidbody>()->SetMass(10.0f);
            crate->AddComponent<game::Health>()->_maxHp = 1e6f;
            game::EcsFactory::RegisterInEcs(crate, world);
        }
        const engine::ObjRef<engine::GameObject> enemy = engine::Content::LoadTemplate("Units/Enemy");
        const engine::ObjRef<engine::GameObject> rig = engine::Content::LoadTemplate("Units/Ragdoll/BoxMan");
        if (!enemy || !rig) throw std::runtime_error("the unit or rig template is missing");
        for (int i = 0; i < 100; ++i)
            engine::Instantiate(enemy.Get(),
                                glm::vec3(-18.0f + (i % 10) * 3.5f, 0.0f, -20.0f + (i / 10) * 3.0f),
                                glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* root = engine::GameObject::Create("Man");
            root->GetTransform()->SetPosition({-12.0f + (i % 10) * 2.5f, 0.0f, 14.0f + (i / 10) * 3.0f});
            engine::Instantiate(rig.Get(), root->GetTransform(), false);
            game::SmartRagdoll* ragdoll = root->AddComponent<game::SmartRagdoll>();
            game::EcsFactory::RegisterInEcs(root, world);
            Ragdolls.push_back(ragdoll);
        }
        Frames(8);  // the units are built
        // The battle starts as a shot would start it, so that the units' brains play and they walk.
        world.GetPool<game::TryStartBattleMode>().Add(world.NewEntity());
        Frames(72);  // the brains have chosen their targets; the ragdolls are old enough
    }
    ~StressScene() {
        engine::Content::ClearCache();
        game::AssetsManager::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        KnockWhenAllUp();
        _loop.RunFrame(kFrame);
    }
    // The pipeline's systems one by one, each timed; the rest of the frame as usual.
    void TimedFrame() {
        KnockWhenAllUp();
        Game->SetEnabled(false);
        _loop.RunFrame(kFrame);
        Game->SetEnabled(true);
        engine::EcsSystems* systems = Game->UpdateSystems();
        for (const game::BuiltPipelineRow& row : Game->Pipeline().Rows()) {
            auto* run = dynamic_cast<engine::IEcsRunSystem*>(row.System);
            if (!run || row.Pending) continue;
            const double start = bench::ThreadSeconds();
            run->Run(*systems);
            g_systemSeconds[row.Name] += bench::ThreadSeconds() - start;
        }
        ++g_systemFrames;
    }
    void KnockWhenAllUp() {
        for (const game::SmartRagdoll* r : Ragdolls)
            if (!r->CanAnimate()) return;
        engine::EcsWorld& world = *game::Facade::SharedData->World;
        for (game::SmartRagdoll* r : Ragdolls) {
            r->TriggerRagdoll({0.0f, 2.0f, 5.0f}, r->GetTransform()->Position() + glm::vec3(0, 1, 0));
            game::EcsFactory::GetOrCreate<game::ActiveRagdollTag>(r->EcsEntity(), world);
        }
    }

    game::SandboxGame* Game = nullptr;
    std::vector<game::SmartRagdoll*> Ragdolls;

private:
    engine::EngineLoop _loop;
};

void BM_StressFrame(benchmark::State& state) {
    StressScene scene;
    // Where every unit stands before the timed frames: the count of those that walked shows that
    // their brains really run.
    std::vector<std::pair<engine::ObjRef<game::MoveAgent>, glm::vec3>> starts;
    for (game::MoveAgent* agent : engine::Object::FindObjectsOfType<game::MoveAgent>())
        starts.emplace_back(engine::ObjRef<game::MoveAgent>(agent), agent->GetTransform()->Position());
    const double physicsBefore = engine::PhysicsWorld::Instance().StepSeconds();
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        scene.Frame();
        state.SetIterationTime(bench::ThreadSeconds() - start);
    }
    // The physics step's share of the timed frames, to hold the rest of the frame against it.
    state.counters["physicsStepMs"] = (engine::PhysicsWorld::Instance().StepSeconds() - physicsBefore) * 1000.0 /
                                      static_cast<double>(state.iterations());
    for (int i = 0; i < 200; ++i) scene.TimedFrame();
    state.counters["bodies"] =
        static_cast<double>(engine::Object::FindObjectsOfType<engine::Rigidbody>().size());
    state.counters["ragdolls"] = static_cast<double>(scene.Ragdolls.size());
    int walked = 0;  // a unit killed in the fight counts as having walked to it
    for (const auto& [agent, start] : starts)
        if (!agent || glm::length(agent->GetTransform()->Position() - start) > 1.0f) ++walked;
    state.counters["units"] = static_cast<double>(starts.size());
    state.counters["unitsWalked"] = walked;
}

}  // namespace

BENCHMARK(BM_StressFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<std::pair<double, std::string>> costs;
    for (const auto& [name, seconds] : g_systemSeconds) costs.emplace_back(seconds, name);
    std::sort(costs.rbegin(), costs.rend());
    std::printf("The ten costliest pipeline systems, ms per frame over %d frames:\n", g_systemFrames);
    for (size_t i = 0; i < costs.size() && i < 10; ++i)
        std::printf("  %2zu. %-36s %.3f\n", i + 1, costs[i].second.c_str(),
                    g_systemFrames ? costs[i].first * 1000.0 / g_systemFrames : 0.0);
    return 0;
}
