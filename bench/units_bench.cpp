// Cost of one sandbox frame's battle work with 100 AI units and 100 further targets: the game's
// battle mode, every Unit's share of it, the units' choice of targets within their agro radius
// and their attack readiness. The units stand 3 units apart on a 10 by 10 grid and attack the
// player's and the allies' side; the targets (players, allies and dummies in turn) stand between
// them, a tenth of them stepping back and forth each frame so that targets are dropped and chosen.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/BattleModeSystems.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/SandboxGame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kUnits = 100;
constexpr int kTargets = 100;
constexpr float kFrame = 1.0f / 64;

void UseUnitSettings() {
    const auto root = std::filesystem::temp_directory_path() / "sandbox-units-bench";
    std::filesystem::create_directories(root);
    std::ofstream(root / "GameSettings.json")
        << R"({"$type": "GameSettings", "StatsConfig": {"$type": "StatsConfig",
        "DefaultStats": [{"Type": "Damage", "Value": 1}, {"Type": "AttackRadius", "Value": 2},
                         {"Type": "AgroRadius", "Value": 10}]}})";
    engine::Content::SetRoot(root.string());
    game::AssetsManager::Reset();
}

game::UnitObject* MakeUnit(glm::vec3 position) {
    engine::GameObject* root = engine::GameObject::Create("Unit");
    root->GetTransform()->SetPosition(position);
    auto* unit = root->AddComponent<game::UnitObject>();
    unit->_unitData.AttackPrioritySides = {game::BattleSide::Player, game::BattleSide::Allies};
    root->AddComponent<game::Targetable>()->Side = game::BattleSide::Enemies;
    root->AddComponent<game::Health>();
    engine::GameObject* physics = engine::GameObject::Create("Physics");
    physics->SetActive(false);
    physics->GetTransform()->SetParent(root->GetTransform(), false);
    unit->_unitPhysics = physics->AddComponent<game::UnitPhysics>();
    engine::GameObject* view = engine::GameObject::Create("View");
    view->GetTransform()->SetParent(root->GetTransform(), false);
    unit->_unitView = view->AddComponent<game::UnitView>();
    return unit;
}

// A target that is a Unit of its own, as the player is, so that it takes part in battle.
engine::Transform* MakeTarget(engine::EcsWorld& world, glm::vec3 position, game::BattleSide side) {
    engine::GameObject* object = engine::GameObject::Create("Target");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<game::Targetable>()->Side = side;
    object->AddComponent<game::Health>();
    game::EcsFactory::RegisterInEcs(object, world);
    world.GetPool<game::Unit>().Add(object->GetComponent<game::Targetable>()->EcsEntity()).Transform =
        object->GetTransform();
    return object->GetTransform();
}

void BM_BattleTargetingAndReadiness(benchmark::State& state) {
    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(kFrame);
    game::RegisterGameTypes();
    UseUnitSettings();
    auto shared = std::make_shared<game::ASharedData>();
    shared->World = engine::EcsWorld::Create();
    engine::EcsWorld& world = *shared->World;
    game::Facade::SharedData = shared;

    // Built once, as unit spawning builds them in play.
    {
        engine::EcsSystems spawn(shared->World, shared);
        spawn.Add<game::SpawnUnitsSystem>().DelHere<game::SpawnUnitObjectData>();
        spawn.Init();
        for (int i = 0; i < kUnits; ++i) {
            game::UnitObject* unit = MakeUnit({(i % 10) * 3.0f, 0.0f, (i / 10) * 3.0f});
            world.GetPool<game::SpawnUnitObjectData>().Add(world.NewEntity()).UnitObject = unit;
        }
        spawn.Run();
        spawn.Destroy();
    }
    const game::BattleSide sides[] = {game::BattleSide::Player, game::BattleSide::Allies,
                                      game::BattleSide::Dummies};
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < kTargets; ++i)
        targets.push_back(
            MakeTarget(world, {(i % 10) * 3.0f + 1.0f, 0.0f, (i / 10) * 3.0f + 1.0f}, sides[i % 3]));
    world.GetPool<game::GameComponent>().Add(world.NewEntity());
    world.GetPool<game::TryStartBattleMode>().Add(world.NewEntity());

    engine::EcsSystems systems(shared->World, shared);
    systems.Add<game::BattleModeSystem>()
        .DelHere<game::TryStartBattleMode>()
        .Add<game::UnitBattleModeSystem>()
        .Add<game::UnitAttackTargetsSystem>()
        .Add<game::UnitCanAttackSystem>();
    systems.Init();

    int frame = 0;
    for (auto _ : state) {
        const float step = (frame++ % 2 == 0) ? 12.0f : -12.0f;
        for (int i = 0; i < kTargets; i += 10) {
            const glm::vec3 p = targets[i]->Position();
            targets[i]->SetPosition({p.x, p.y, p.z + step});
        }
        systems.Run();
    }
    state.counters["units"] = kUnits;
    state.counters["targets"] = kTargets + kUnits;
    state.counters["with target"] = static_cast<double>(world.GetPool<game::AttackTarget>().Count());
    state.counters["can attack"] = static_cast<double>(world.GetPool<game::CanAttack>().Count());
    systems.Destroy();
    world.Destroy();
    game::Facade::SharedData.reset();
}

}  // namespace

BENCHMARK(BM_BattleTargetingAndReadiness)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
