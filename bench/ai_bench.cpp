// Costs of the AI arena's navigation: baking the shipped arena's navigation mesh, and one frame of
// ground units walking in it (each unit's move request, as a behaviour makes it every frame, then
// the crowd's step that feeds the bodies in and their velocities out) for 25, 50, 100 and 200
// units. Each unit chases a point circling its own start 3 units away, 2.5 units from its
// neighbours, so that they keep walking and steering round each other. The physics step and the
// rest of the frame run between the timed parts.
//
// ArenaScene boots the shipped arena once per case; a case with brains builds its units on it.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/characters/ai/MoveAgent.h"
#include "game/characters/units/TransformRotator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 64;

// The shipped AI arena, booted headless, and its navigation settings.
class ArenaScene {
public:
    ArenaScene() {
        engine::Time::SetFixedDeltaTime(kFrame);
        game::RegisterGameTypes();
        game::RegisterGameSystems();
        engine::SceneManager::ClearSources();
        engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        game::LoadContentTables();
        engine::Content::InstallScenes();
        _loop.Boot("Map_AIArena");
        Frames(2);
        const auto found = engine::Object::FindObjectsOfType<engine::NavigationSettings>();
        if (found.empty() || !found.front()->Mesh()) throw std::runtime_error("the arena baked no navigation mesh");
        Navigation = found.front();
    }
    ~ArenaScene() { engine::Content::ClearCache(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _loop.RunFrame(kFrame);
    }

    engine::NavigationSettings* Navigation = nullptr;

private:
    engine::EngineLoop _loop;
};

// A ground unit's moving part as the unit templates make it: body, NavAgent, MoveAgent, rotator.
game::MoveAgent* MakeWalker(glm::vec3 position) {
    engine::GameObject* o = engine::GameObject::Create("Walker");
    o->GetTransform()->SetPosition(position);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(80.0f);
    body->SetFreezeRotation(true);
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.9f);
    capsule->SetCenter({0.0f, 0.95f, 0.0f});
    auto* nav = o->AddComponent<engine::NavAgent>();
    nav->Radius = 0.4f;
    auto* agent = o->AddComponent<game::MoveAgent>();
    auto* rotator = o->AddComponent<game::TransformRotator>();
    rotator->_speed = 4.0f;
    agent->_transformRotator = rotator;
    return agent;
}

void BM_BakeArenaNavMesh(benchmark::State& state) {
    ArenaScene arena;
    for (auto _ : state) {
        arena.Navigation->Bake();
        benchmark::DoNotOptimize(arena.Navigation->Mesh());
    }
    state.counters["polygons"] = arena.Navigation->Mesh() ? arena.Navigation->Mesh()->PolygonCount() : 0;
}

void BM_AgentsAndCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ArenaScene arena;
    std::vector<game::MoveAgent*> agents;
    std::vector<glm::vec3> homes;
    const int columns = 15;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 home{-18.0f + (i % columns) * 2.5f, 0.0f, -20.0f + (i / columns) * 2.5f};
        homes.push_back(home);
        agents.push_back(MakeWalker(home));
    }
    arena.Frames(2);
    // The crowd's step is timed by hand below; the frame's own late update must not step it again.
    engine::NavigationSettings& nav = *arena.Navigation;
    nav.SetEnabled(false);

    int frame = 0;
    for (auto _ : state) {
        const float angle = frame++ * kFrame * 1.5f;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const float a = angle + i;
            agents[i]->SetTargetPosition(homes[i] + glm::vec3(std::cos(a) * 3.0f, 0.0f, std::sin(a) * 3.0f));
            agents[i]->MoveToTargetPosition();
        }
        nav.LateUpdate();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        arena.Frames(1);
    }
    int walking = 0;
    for (const game::MoveAgent* agent : agents) walking += agent->IsMoved() ? 1 : 0;
    state.counters["units"] = count;
    state.counters["in crowd"] = nav.Crowd()->ActiveCount();
    state.counters["walking"] = walking;
}

}  // namespace

BENCHMARK(BM_BakeArenaNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentsAndCrowd)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
