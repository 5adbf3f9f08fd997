// Costs of the AI arena's navigation: baking the shipped arena's navigation mesh, and one frame of
// ground units walking in it (each unit's move request, as a behaviour makes it every frame, then
// the crowd's step that feeds the bodies in and their velocities out) for 25, 50, 100 and 200
// units. Each unit chases a point circling its own start 3 units away, 2.5 units from its
// neighbours, so that they keep walking and steering round each other. The physics step and the
// rest of the frame run between the timed parts, which are timed in this thread's processor time.
//
// ArenaScene boots the shipped arena once per case; a case with brains builds its units on it.
//
// The brains case adds the units' whole AI frame for the same counts: each unit, listed
// [PursuitEnemy, SimpleAttack, Wait] as the arena's enemies are, in battle against a Player-side
// target per four units walking a circle among them; its targeting, attack readiness and brain
// (which moves it through its MoveAgent) run, then the crowd's step. Counters tell how many
// pursue and how many attack.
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
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/MoveAgent.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/TransformRotator.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr float kFrame = 1.0f / 64;

// This thread's processor time: the figure is the cost on one core, whatever else the machine runs.
// The shipped AI arena, booted headless, and its navigation settings.
class ArenaScene {
public:
    ArenaScene() {
        bench::BootShippedScene(_loop, "Map_AIArena", kFrame);
        Frames(2);
        const auto found = engine::Object::FindObjectsOfType<engine::NavigationSettings>();
        if (found.empty() || !found.front()->Mesh())
            throw std::runtime_error("the arena baked no navigation mesh");
        Navigation = found.front();
    }
    ~ArenaScene() {
        engine::Content::ClearCache();
        game::AssetsManager::Reset();
    }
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
        const double start = bench::ThreadSeconds();
        for (int i = 0; i < count; ++i) {
            const float a = angle + i;
            agents[i]->SetTargetPosition(homes[i] + glm::vec3(std::cos(a) * 3.0f, 0.0f, std::sin(a) * 3.0f));
            agents[i]->MoveToTargetPosition();
        }
        nav.LateUpdate();
        state.SetIterationTime(bench::ThreadSeconds() - start);
        arena.Frames(1);
    }
    int walking = 0;
    for (const game::MoveAgent* agent : agents) walking += agent->IsMoved() ? 1 : 0;
    state.counters["units"] = count;
    state.counters["in crowd"] = nav.Crowd()->ActiveCount();
    state.counters["walking"] = walking;
}

// An arena enemy built in code: its root with UnitObject, Targetable and Health, its walking part
// (inactive until it is built) and a view without an animator.
game::UnitObject* MakeBrainUnit(glm::vec3 position) {
    engine::GameObject* root = engine::GameObject::Create("Unit");
    root->GetTransform()->SetPosition(position);
    auto* unit = root->AddComponent<game::UnitObject>();
    unit->_unitData.AttackPrioritySides = {game::BattleSide::Player};
    unit->_unitData.StatsData.Stats = {{game::Stats::StatType::Damage, 1.0f},
                                       {game::Stats::StatType::AttackRadius, 2.0f},
                                       {game::Stats::StatType::AgroRadius, 10.0f}};
    auto pursuit = std::make_unique<game::AI::Behaviours::PursuitEnemy>();
    pursuit->RunTriggerName = "Run";
    pursuit->Speed = 3.5f;
    auto attack = std::make_unique<game::AI::Behaviours::SimpleAttack>();
    attack->AttackTriggerName = "Attack";
    auto wait = std::make_unique<game::AI::Behaviours::Wait>();
    wait->TriggerName = "Idle";
    unit->_unitData.Behaviours.push_back(std::move(pursuit));
    unit->_unitData.Behaviours.push_back(std::move(attack));
    unit->_unitData.Behaviours.push_back(std::move(wait));
    unit->requireBattleMode = false;
    root->AddComponent<game::Targetable>()->Side = game::BattleSide::Enemies;
    root->AddComponent<game::Health>();

    game::MoveAgent* agent = MakeWalker(position);
    engine::GameObject* physics = agent->GetGameObject();
    physics->SetActive(false);
    physics->GetTransform()->SetParent(root->GetTransform(), true);
    unit->_unitPhysics = physics->AddComponent<game::UnitPhysics>();
    unit->_unitPhysics->_moveAgent = agent;
    unit->_unitPhysics->_rigidbody = physics->GetComponent<engine::Rigidbody>();
    engine::GameObject* view = engine::GameObject::Create("View");
    view->GetTransform()->SetParent(physics->GetTransform(), false);
    unit->_unitView = view->AddComponent<game::UnitView>();
    return unit;
}

void BM_BrainsAgentsAndCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ArenaScene arena;
    auto shared = std::make_shared<game::ASharedData>();
    shared->World = engine::EcsWorld::Create();
    engine::EcsWorld& world = *shared->World;
    engine::EcsSystems systems(shared->World, shared);
    systems.Add<game::SpawnUnitsSystem>();
    systems.DelHere<game::SpawnUnitObjectData>();
    systems.Add<game::UnitAttackTargetsSystem>();
    systems.Add<game::UnitCanAttackSystem>();
    systems.Add<game::UpdateUnitBrainsSystem>();
    systems.Init();
    // The units ask the running scene's world to build them: this case's world, not the arena's.
    const std::shared_ptr<game::ASharedData> arenaShared = game::Facade::SharedData;
    game::Facade::SharedData = shared;

    const int columns = 15;
    std::vector<glm::vec3> homes;
    std::vector<game::UnitObject*> units;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 home{-18.0f + (i % columns) * 2.5f, 0.0f, -20.0f + (i / columns) * 2.5f};
        homes.push_back(home);
        units.push_back(MakeBrainUnit(home));
    }
    // The targets walk circles of 4 units around every fourth unit's home.
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < count; i += 4) {
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->AddComponent<game::Targetable>()->Side = game::BattleSide::Player;
        target->AddComponent<game::Health>()->_maxHp = 1e9f;
        game::EcsFactory::RegisterInEcs(target, world);
        world.GetPool<game::BattleMode>().Add(target->GetComponent<game::Targetable>()->EcsEntity());
        targets.push_back(target->GetTransform());
    }
    arena.Frames(1);  // the units start and ask to be built
    systems.Run();
    for (game::UnitObject* unit : units) world.GetPool<game::BattleMode>().Add(unit->EcsEntity());
    engine::NavigationSettings& nav = *arena.Navigation;
    nav.SetEnabled(false);

    int frame = 0;
    auto place = [&] {
        const float angle = frame++ * kFrame * 0.8f;
        for (size_t t = 0; t < targets.size(); ++t)
            targets[t]->SetPosition(homes[t * 4] +
                                    glm::vec3(std::cos(angle + t) * 4.0f, 0.0f, std::sin(angle + t) * 4.0f));
    };
    for (int i = 0; i < 64; ++i) {  // the first waits end and the pursuits begin
        place();
        systems.Run();
        nav.LateUpdate();
        arena.Frames(1);
    }
    for (auto _ : state) {
        place();
        const double start = bench::ThreadSeconds();
        systems.Run();
        nav.LateUpdate();
        state.SetIterationTime(bench::ThreadSeconds() - start);
        arena.Frames(1);
    }
    int pursuing = 0, attacking = 0;
    auto& brains = world.GetPool<game::ControlledByAIBrain>();
    for (const game::UnitObject* unit : units) {
        const game::Behaviour* current = brains.Get(unit->EcsEntity()).Brain->CurrentBehaviour();
        pursuing += dynamic_cast<const game::PursuitEnemyBehaviour*>(current) ? 1 : 0;
        attacking += dynamic_cast<const game::SimpleAttackBehaviour*>(current) ? 1 : 0;
    }
    state.counters["units"] = count;
    state.counters["pursuing"] = pursuing;
    state.counters["attacking"] = attacking;
    systems.Destroy();
    world.Destroy();
    game::Facade::SharedData = arenaShared;
}

}  // namespace

BENCHMARK(BM_BakeArenaNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentsAndCrowd)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrainsAgentsAndCrowd)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
