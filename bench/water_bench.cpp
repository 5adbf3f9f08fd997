// Cost of the water and force-zone work of one sandbox frame: 200 crates floating in one pool
// (each probed, damped and held at the surface) and 100 bodies pushed by two wind zones, run by
// SwimmingSystem and ForceableSystem together. Beside it, the physics step of the same scene.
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
#include "game/characters/forcezones/ForceZone.h"
#include "game/characters/forcezones/Forceable.h"
#include "game/characters/forcezones/ForceableSystem.h"
#include "game/characters/swimming/SwimComponent.h"
#include "game/characters/swimming/SwimmingSystem.h"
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

constexpr int kSwimmers = 200;
constexpr int kPushed = 100;
constexpr float kFrame = 1.0f / 64;

struct Fixture {
    Fixture() {
        engine::Time::SetFixedDeltaTime(kFrame);
        game::RegisterGameTypes();
        bench::UseDefaultSettings("water");
        Shared->World = engine::EcsWorld::Create();
        Systems = std::make_unique<engine::EcsSystems>(Shared->World, Shared);
        Systems->Add<game::SwimmingSystem>().Add<game::ForceableSystem>().DelHere<game::PhysicTriggerData>();
        Systems->Init();
        Build();
        // Three seconds of play: the crates fall in, dip and settle; the pushed bodies slide.
        for (int i = 0; i < 192; ++i) Frame();
        PutPushedBack();
        Frame();
    }
    ~Fixture() {
        Systems->Destroy();
        Shared->World->Destroy();
    }
    void Frame() {
        Loop.RunFrame(kFrame);
        Systems->Run();
    }

    engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size, bool trigger,
                            int layer = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return object;
    }
    engine::GameObject* Body(const char* name, glm::vec3 position) {
        engine::GameObject* object = Box(name, position, glm::vec3(1.0f), false);
        object->AddComponent<engine::Rigidbody>()->SetMass(10.0f);
        return object;
    }

    // A 40 × 20 pool 3 deep with its surface at 0 and a floor beside it with two wind zones.
    void Build() {
        engine::EcsWorld& world = *Shared->World;
        engine::GameObject* pool = Box("Pool", {0, -1.5f, 0}, {40, 3, 20}, true, 4);
        pool->AddComponent<game::CollisionCollector>();
        game::EcsFactory::RegisterInEcs(pool, world);
        Box("Floor", {0, -0.5f, 60}, {200, 1, 60}, false);
        for (float x : {-20.0f, 20.0f}) {
            engine::GameObject* zone = Box("Wind", {x, 1.5f, 60}, {40, 3, 60}, true);
            zone->GetTransform()->SetEulerAngles({90, 0, 0});  // pushes along +Z
            zone->GetComponent<engine::BoxCollider>()->SetSize({40, 60, 3});
            zone->AddComponent<game::ForceZone>();
        }
        for (int i = 0; i < kSwimmers; ++i) {
            engine::GameObject* crate =
                Body("Crate", {(i % 20) * 1.9f - 18.0f, 1.0f + (i % 3), (i / 20) * 1.9f - 8.5f});
            crate->AddComponent<game::CollisionCollector>();
            crate->AddComponent<game::SwimComponent>();
            game::EcsFactory::RegisterInEcs(crate, world);
            Swimmers.push_back(crate->GetComponent<game::SwimComponent>());
        }
        // None straddles the two zones' shared face (x 0), which would push it twice as hard.
        for (int i = 0; i < kPushed; ++i) {
            const glm::vec3 start{(i % 20) * 1.9f - 18.05f, 0.5f, (i / 20) * 3.0f + 35.0f};
            engine::GameObject* body = Body("Pushed", start);
            body->AddComponent<game::Forceable>();
            game::EcsFactory::RegisterInEcs(body, world);
            Pushed.push_back(body->GetComponent<game::Forceable>());
            PushedStarts.push_back(start);
        }
    }
    // The wind carries the pushed bodies some 10 m a second; back at their starts they stay in
    // the zones however long the benchmark runs.
    void PutPushedBack() {
        for (size_t i = 0; i < Pushed.size(); ++i) {
            Pushed[i]->GetTransform()->SetPosition(PushedStarts[i]);
            Pushed[i]->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f));
        }
    }

    engine::EngineLoop Loop;
    std::shared_ptr<game::ASharedData> Shared = std::make_shared<game::ASharedData>();
    std::unique_ptr<engine::EcsSystems> Systems;
    std::vector<game::SwimComponent*> Swimmers;
    std::vector<game::Forceable*> Pushed;
    std::vector<glm::vec3> PushedStarts;
};

// The two systems of a frame, with every crate swimming and every pushed body in a zone.
void BM_SwimmingAndForceableSystems(benchmark::State& state) {
    Fixture fixture;
    int swimming = 0, pushed = 0;
    for (const game::SwimComponent* s : fixture.Swimmers) swimming += s->IsInWater() ? 1 : 0;
    for (const game::Forceable* f : fixture.Pushed) pushed += f->ForcesCount > 0 ? 1 : 0;
    for (auto _ : state) fixture.Systems->Run();
    state.counters["swimming"] = benchmark::Counter(swimming);
    state.counters["pushed"] = benchmark::Counter(pushed);
}

// The physics step (with its event delivery) of the same scene; the systems run between steps,
// untimed, so that the crates keep floating.
void BM_PhysicsStepOfThatScene(benchmark::State& state) {
    Fixture fixture;
    int steps = 0;
    for (auto _ : state) {
        engine::PhysicsWorld::Instance().Step(kFrame);
        engine::PhysicsWorld::Instance().DeliverEvents();
        state.PauseTiming();
        fixture.Systems->Run();
        if (++steps % 64 == 0) fixture.PutPushedBack();
        state.ResumeTiming();
    }
    int pushed = 0;
    for (const game::Forceable* f : fixture.Pushed) pushed += f->ForcesCount > 0 ? 1 : 0;
    state.counters["pushed"] = benchmark::Counter(pushed);
}

}  // namespace

BENCHMARK(BM_SwimmingAndForceableSystems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepOfThatScene)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
