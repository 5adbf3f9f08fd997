// Cost of the projectile work of one sandbox frame: the flight of 500 projectiles and the impacts
// of 20 area shots per frame (each bursting by a wall among three dummies with health, so every
// burst casts its sphere, pushes bodies, damages and asks for its effects), beside the physics
// step of the same scene. And the aim preview's ribbon of a 3 s shot at 20 m/s in segments of 1
// (60 segment rays).
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/health/Health.h"
#include "game/combat/projectiles/ProjectileCollisionDamageSystem.h"
#include "game/combat/projectiles/ProjectileMovementSystem.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawerSystem.h"
#include "game/frame/Facade.h"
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

constexpr int kProjectiles = 500;
constexpr int kBursts = 20;
constexpr float kFrame = 1.0f / 64;

engine::GameObject* Body(const char* name, glm::vec3 at, float mass, bool gravity) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform()->SetPosition(at);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(gravity);
    return object;
}

struct Scene {
    std::vector<int> Bursting;  // the area shots' entities
    std::vector<game::CollisionCollector*> Walls;
};

// A floor; 20 sites along it, each a wall with a collector and three dummies with health beside
// it; 500 shots flying above them, the first 20 of them area shots at the sites.
Scene Build(engine::EcsWorld& world) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    Scene scene;
    for (int site = 0; site < kBursts; ++site) {
        const glm::vec3 at{site * 10.0f - 100.0f, 1.0f, 0.0f};
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->GetTransform()->SetPosition(at + glm::vec3(1.5f, 0.5f, 0.0f));
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3.0f, 3.0f});
        auto* collector = wall->AddComponent<game::CollisionCollector>();
        game::EcsFactory::RegisterInEcs(wall, world);
        scene.Walls.push_back(collector);
        for (int d = 0; d < 3; ++d) {
            engine::GameObject* dummy =
                Body("Dummy", at + glm::vec3(0.0f, 0.0f, d * 1.2f - 1.2f), 60.0f, true);
            dummy->AddComponent<engine::CapsuleCollider>();
            dummy->AddComponent<game::Health>();
            game::EcsFactory::RegisterInEcs(dummy, world);
            dummy->GetComponent<game::Health>()->Init(1'000'000);
        }
    }
    for (int i = 0; i < kProjectiles; ++i) {
        const bool bursting = i < kBursts;
        const glm::vec3 at = bursting ? glm::vec3(i * 10.0f - 99.0f, 1.0f, 0.0f)
                                      : glm::vec3((i % 25) * 4.0f - 50.0f, 30.0f + (i / 25) * 2.0f, -20.0f);
        engine::GameObject* shot = Body("Shot", at, 0.1f, false);
        shot->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        shot->AddComponent<game::CollisionCollector>();
        const int entity = world.NewEntity();
        game::EcsFactory::RegisterInEcs(shot, world, entity);
        const glm::vec3 velocity{20.0f, 0.0f, 0.0f};
        shot->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
        game::Projectile& projectile = world.GetPool<game::Projectile>().Add(entity);
        projectile.Transform = shot->GetTransform();
        projectile.Damage = 5.0f;
        projectile.DamageRadius = bursting ? 3.0f : 0.0f;
        projectile.ForceExplosion = 50.0f;
        projectile.RaycastLayerMask = engine::LayerMask::Everything();
        projectile.RicochetCount = 1'000'000;
        game::ProjectilePhysicsMovement& movement =
            world.GetPool<game::ProjectilePhysicsMovement>().Add(entity);
        movement.Transform = shot->GetTransform();
        movement.Rigidbody = shot->GetComponent<engine::Rigidbody>();
        movement.Gravity = {0.0f, -9.81f, 0.0f};
        movement.StartVelocity = velocity;
        movement.LookRotation = true;
        if (bursting) scene.Bursting.push_back(entity);
    }
    return scene;
}

// This frame's 20 impacts, as the physics step would report them.
void Report(engine::EcsWorld& world, const Scene& scene) {
    auto& collectors = world.GetPool<game::RefComponent<game::CollisionCollector>>();
    auto& events = world.GetPool<game::PhysicCollisionData>();
    for (int i = 0; i < kBursts; ++i) {
        const int shot = scene.Bursting[static_cast<size_t>(i)];
        game::CollisionCollector* wall = scene.Walls[static_cast<size_t>(i)];
        game::PhysicCollisionData& data = events.Add(world.NewEntity());
        data.first = collectors.Get(shot).Value;
        data.other = wall;
        data.contactPoint.Point = world.GetPool<game::Projectile>().Get(shot).Transform->Position();
        data.contactPoint.Normal = {-1.0f, 0.0f, 0.0f};
        data.contactPoint.OtherCollider = wall->GetComponent<engine::Collider>();
        data.firstEntity.Set(world, shot);
        data.otherEntity.Set(world, wall->EcsEntity());
    }
}

struct Bench {
    engine::EngineLoop Loop;
    std::shared_ptr<game::ASharedData> Shared = std::make_shared<game::ASharedData>();
    Scene Made;

    Bench() {
        engine::Time::SetFixedDeltaTime(kFrame);
        game::RegisterGameTypes();
        bench::UseDefaultSettings("projectile");
        Shared->World = engine::EcsWorld::Create();
        Shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
        game::Facade::SharedData = Shared;  // effect requests go to the running scene's world
        Made = Build(*Shared->World);
        Loop.RunFrame(kFrame);  // bodies and colliders in the physics world
    }
    ~Bench() {
        game::Facade::SharedData.reset();
        Shared->World->Destroy();
    }
};

void BM_ProjectileSystems(benchmark::State& state) {
    Bench bench;
    engine::EcsWorld& world = *bench.Shared->World;
    engine::EcsSystems systems(bench.Shared->World, bench.Shared);
    // What the pipeline deletes after its readers: the impacts, the requests and the marks.
    systems.Add<game::ProjectileMovementSystem>()
        .Add<game::ProjectileCollisionDamageSystem>()
        .DelHere<game::DamageComponent>()
        .DelHere<game::SpawnEffect>()
        .DelHere<game::GameObjectDestroy>()
        .DelHere<game::PhysicCollisionData>();
    systems.Init();
    for (auto _ : state) {
        Report(world, bench.Made);
        systems.Run();
    }
    state.counters["projectiles"] = benchmark::Counter(kProjectiles);
    state.counters["bursts/frame"] = benchmark::Counter(kBursts);
    systems.Destroy();
}

// The physics step of that scene: 500 shots flying, 60 dummies standing, 20 walls.
void BM_PhysicsStepOfThatScene(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        engine::PhysicsWorld::Instance().Step(kFrame);
        engine::PhysicsWorld::Instance().DeliverEvents();
    }
}

void BM_RibbonOf60Segments(benchmark::State& state) {
    Bench bench;
    engine::EcsWorld& world = *bench.Shared->World;
    engine::GameObject* root = engine::GameObject::Create("Drawer");
    auto* drawer = root->AddComponent<game::ProjectileTrajectoryDrawer>();
    engine::GameObject* ribbon = engine::GameObject::Create("Ribbon");
    ribbon->GetTransform()->SetParent(root->GetTransform(), false);
    ribbon->AddComponent<engine::MeshFilter>();
    drawer->MeshRenderer = ribbon->AddComponent<engine::MeshRenderer>();
    drawer->SegmentLenght = 1.0f;
    game::EcsFactory::RegisterInEcs(root, world);
    // High over the sites, so that all 60 rays run to their ends.
    const game::ProjectileTrajectory trajectory{
        {-30.0f, 60.0f, -5.0f}, {20.0f, 0.0f, 0.0f}, {0.0f, -9.81f, 0.0f}, 3.0f};
    game::DrawProjectileTrajectory draw;
    draw.ProjectilesCount = 1;
    draw.DamageRadius = 2.0f;
    draw.RayCastLayerMask = engine::LayerMask::Everything();
    size_t triangles = 0;
    for (auto _ : state) {
        game::ProjectileTrajectoryDrawerSystem::DrawTraceMesh(trajectory, *drawer, draw);
        triangles = ribbon->GetComponent<engine::MeshFilter>()->SharedMesh()->triangles.size();
    }
    state.counters["segments"] = benchmark::Counter(static_cast<double>(triangles / 12));
}

}  // namespace

BENCHMARK(BM_ProjectileSystems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepOfThatScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RibbonOf60Segments)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
