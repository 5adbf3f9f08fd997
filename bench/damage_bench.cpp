// Cost of the collision and damage work of one sandbox frame with 1,000 bodies that carry
// collectors and a Health: the collectors' velocity recording, 200 collision notices turned into
// events, 100 damage requests, and the systems that read them (event check, impact damage and the
// damage group). Beside it, the physics step of the same 1,000 bodies resting on a floor.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/collisions/PhysicDamageSystem.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/damage/LastDamageReasonSystem.h"
#include "game/characters/health/Health.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/settings/AssetsManager.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kBodies = 1000;
constexpr int kCollisions = 200;
constexpr int kRequests = 100;
constexpr float kFrame = 1.0f / 64;

// An engine loop at 1/64 s steps with the game's types, default settings and one entity world.
struct Fixture {
    Fixture() {
        engine::Time::SetFixedDeltaTime(kFrame);
        game::RegisterGameTypes();
        bench::UseDefaultSettings("damage");
        Shared->World = engine::EcsWorld::Create();
    }
    ~Fixture() { Shared->World->Destroy(); }
    engine::EngineLoop Loop;
    std::shared_ptr<game::ASharedData> Shared = std::make_shared<game::ASharedData>();
};

struct Scene {
    std::vector<game::CollisionCollector*> Collectors;
    std::vector<engine::Collision> Notices;  // one per struck body, made once
};

// A grid of 1 m crates of 10 kg on a floor, each with a collector and a Health too large to run out.
Scene Build(engine::EcsWorld& world) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    Scene scene;
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->GetTransform()->SetPosition({(i % 32) * 2.0f - 32.0f, 0.5f, (i / 32) * 2.0f - 32.0f});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>()->SetMass(10.0f);
        crate->AddComponent<game::Health>();
        auto* collector = crate->AddComponent<game::CollisionCollector>();
        game::EcsFactory::RegisterInEcs(crate, world);
        crate->GetComponent<game::Health>()->Init(1'000'000);
        scene.Collectors.push_back(collector);
    }
    for (int i = 0; i < kCollisions; ++i) {
        engine::GameObject* struck = scene.Collectors[(i * 5 + 1) % kBodies]->GetGameObject();
        engine::Collision notice;
        notice.ColliderRef = engine::ObjRef<engine::Collider>(struck->GetComponent<engine::BoxCollider>());
        notice.BodyRef = engine::ObjRef<engine::Rigidbody>(struck->GetComponent<engine::Rigidbody>());
        notice.Contacts.push_back({struck->GetTransform()->Position(), {0.0f, 1.0f, 0.0f}, 0.0f, {}, {}});
        scene.Notices.push_back(notice);
    }
    return scene;
}

void BM_CollisionAndDamageWork(benchmark::State& state) {
    Fixture fixture;
    std::shared_ptr<game::ASharedData>& shared = fixture.Shared;
    engine::EcsWorld& world = *shared->World;
    Scene scene = Build(world);

    engine::EcsSystems systems(shared->World, shared);
    systems.Add<game::CollisionCollectorCheckSystem>()
        .Add<game::PhysicDamageSystem>()
        .Add<game::DamageSystem>()
        .Add<game::LastDamageReasonSystem>()
        .DelHere<game::DamageComponent>()
        .Add<game::HealthLossCheckSystem>()
        .DelHere<game::WasDamage>()
        .DelHere<game::PhysicCollisionData>()
        .DelHere<game::PhysicTriggerData>();
    systems.Init();
    // Strikers move at 3 m/s when the notices arrive.
    for (int i = 0; i < kCollisions; ++i) scene.Collectors[(i * 5) % kBodies]->RB()->SetVelocity({3.0f, 0.0f, 0.0f});

    for (auto _ : state) {
        for (game::CollisionCollector* collector : scene.Collectors) collector->Update();
        for (int i = 0; i < kCollisions; ++i) scene.Collectors[(i * 5) % kBodies]->OnCollisionEnter(scene.Notices[i]);
        for (int i = 0; i < kRequests; ++i)
            game::EcsFactory::CreateDamageComponent(scene.Collectors[(i * 7) % kBodies]->EcsEntity(), world, 1.0f,
                                                    game::DamageReason::Unit);
        systems.Run();
    }
    benchmark::DoNotOptimize(scene.Collectors.front()->GetComponent<game::Health>()->CurrentHp());
    state.counters["requests/frame"] = benchmark::Counter(static_cast<double>(kCollisions + kRequests));
    systems.Destroy();
}

// The physics step of the same scene, the crates at rest on the floor.
void BM_PhysicsStepOfThatScene(benchmark::State& state) {
    Fixture fixture;
    Scene scene = Build(*fixture.Shared->World);
    for (int i = 0; i < 64; ++i) fixture.Loop.RunFrame(kFrame);  // let them settle
    for (auto _ : state) {
        engine::PhysicsWorld::Instance().Step(kFrame);
        engine::PhysicsWorld::Instance().DeliverEvents();
    }
}

}  // namespace

BENCHMARK(BM_CollisionAndDamageWork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepOfThatScene)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
