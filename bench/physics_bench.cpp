// The physics wrapper against raw Bullet: 1,000 boxes falling into a pile over 600 steps (the
// wrapper's step includes transform sync and event diffing), then 10,000 rays into the pile; and a
// car on four wheel colliders driving among 100 static crates; and 200 crates, 100 of them tied
// in pairs by spring ropes and 20 held by kinematic hooks on fixed joints that reel them in.
// Reported counters: "ratio" (wrapper time / raw Bullet time), "us_per_ray",
// "wheels_us_per_step" (what the four wheels add to a step) and "joints_ratio" with
// "step_us_with_joints" (the rope scene against the same scene without joints).
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 600;
constexpr float kStep = 1.0f / 64;

glm::vec3 Slot(int i) {
    // A 10 × 10 column of layers, slightly staggered so that the pile tumbles.
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {float(x) * 1.1f - 5.0f + 0.05f * float(y % 3), 1.0f + float(y) * 1.2f, float(z) * 1.1f - 5.0f};
}

// Thread CPU time: the figures stay comparable on a machine busy with other work.
// The same bodies in a plain Bullet world: same shapes, masses, friction (Bullet multiplies the
// two coefficients; the wrapper averages 0.6 and 0.6), angular drag (0.05 per second as Bullet's
// damping), sleep thresholds and step.
double RawBulletPile() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    btBoxShape groundShape(btVector3(50, 1, 50));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    ground.setFriction(std::sqrt(0.6f));
    world.addRigidBody(&ground);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &boxShape, inertia));
        const glm::vec3 p = Slot(i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setFriction(std::sqrt(0.6f));
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
        world.addRigidBody(body.get());
        boxes.push_back(std::move(body));
    }
    const double start = bench::ThreadSeconds();
    for (int s = 0; s < kSteps; ++s) world.stepSimulation(kStep, 0, kStep);
    const double elapsed = bench::ThreadSeconds() - start;
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
    return elapsed;
}

void BuildWrapperPile() {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 2, 100});
    for (int i = 0; i < kBoxes; ++i) {
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->GetTransform()->SetPosition(Slot(i));
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
    }
}

double WrapperPile() {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    const double start = bench::ThreadSeconds();
    for (int s = 0; s < kSteps; ++s) {
        world.Step(kStep);
        world.DeliverEvents();
    }
    return bench::ThreadSeconds() - start;
}

void BM_PileStepWrapperOverRawBullet(benchmark::State& state) {
    // The two run in turns and each keeps its best time, so that load from elsewhere on the
    // machine weighs on neither.
    double raw = 1e30, wrapped = 1e30;
    for (auto _ : state) {
        raw = std::min(raw, RawBulletPile());
        engine::EngineLoop loop;
        engine::Time::SetFixedDeltaTime(kStep);
        BuildWrapperPile();
        wrapped = std::min(wrapped, WrapperPile());
    }
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["wrapper_ms"] = wrapped * 1e3;
    state.counters["ratio"] = wrapped / raw;
}

void BM_RaysIntoThePile(benchmark::State& state) {
    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(kStep);
    BuildWrapperPile();
    WrapperPile();
    constexpr int kRays = 10000;
    std::vector<glm::vec3> origins, directions;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kRays; ++i) {
        origins.push_back({next() * 30.0f - 15.0f, 2.0f + next() * 10.0f, -20.0f});
        directions.push_back(glm::normalize(glm::vec3(next() - 0.5f, next() - 0.7f, 1.0f)));
    }
    int hits = 0;
    double elapsed = 0.0;
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        engine::RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            hits += engine::Physics::Raycast(origins[size_t(i)], directions[size_t(i)], hit);
        elapsed += bench::ThreadSeconds() - start;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["us_per_ray"] = elapsed / double(state.iterations()) / kRays * 1e6;
    state.counters["hit_share"] = double(hits) / double(state.iterations()) / kRays;
}

// A 1200 kg car body among crates; with wheels it drives in a circle on them, without it hangs
// in the air (gravity off), so that the only difference between the two is the wheels' work.
engine::Rigidbody* BuildCarScene(bool wheels) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 2, 400});
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->GetTransform()->SetPosition(
            {float(i % 10) * 12.0f - 60.0f, 0.5f, float(i / 10) * 12.0f + 40.0f});
        crate->AddComponent<engine::BoxCollider>();
    }
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->GetTransform()->SetPosition({0, 0.6f, 0});
    car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetMass(1200.0f);
    if (!wheels) {
        body->SetUseGravity(false);
        return body;
    }
    const glm::vec3 spots[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = engine::GameObject::Create("Wheel");
        w->GetTransform()->SetParent(car->GetTransform(), false);
        w->GetTransform()->SetLocalPosition(spots[i]);
        auto* wheel = w->AddComponent<engine::WheelCollider>();
        wheel->SetRadius(0.37f);
        if (i < 2)
            wheel->SetSteerAngle(15.0f);
        else
            wheel->SetMotorTorque(300.0f);
    }
    return body;
}

double CarSteps() {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    const double start = bench::ThreadSeconds();
    for (int s = 0; s < kSteps; ++s) {
        world.Step(kStep);
        world.DeliverEvents();
    }
    return bench::ThreadSeconds() - start;
}

void BM_CarOnFourWheels(benchmark::State& state) {
    double without = 1e30, with = 1e30;
    float speed = 0.0f;
    for (auto _ : state) {
        {
            engine::EngineLoop loop;
            engine::Time::SetFixedDeltaTime(kStep);
            BuildCarScene(false);
            without = std::min(without, CarSteps());
        }
        engine::EngineLoop loop;
        engine::Time::SetFixedDeltaTime(kStep);
        engine::Rigidbody* car = BuildCarScene(true);
        with = std::min(with, CarSteps());
        speed = glm::length(car->Velocity());
    }
    state.counters["step_us_without_wheels"] = without / kSteps * 1e6;
    state.counters["step_us_with_wheels"] = with / kSteps * 1e6;
    state.counters["wheels_us_per_step"] = (with - without) / kSteps * 1e6;
    state.counters["car_speed"] = speed;
}

// 200 crates in a 20 × 10 grid on the ground, 100 pairs of neighbours tied by ropes, 20 crates held
// by kinematic hooks without colliders. Resting: the ropes are slack (the pairs lie within their
// band) and the hooks hold still, so the figure is what the joints cost a settled scene. Pulling:
// the ropes start stretched past their band and the hooks reel their crates towards the middle,
// so the tied bodies keep moving where the same scene without joints falls asleep. Without joints
// the same bodies and hook moves remain.
struct RopeScene {
    std::vector<engine::Rigidbody*> Hooks;
};

RopeScene BuildRopeScene(bool joints, bool pulling) {
    RopeScene scene;
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 2, 200});
    std::vector<engine::Rigidbody*> crates;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        const float across = (i % 2 == 1 && !pulling) ? -1.8f : 0.0f;  // a slack pair lies 1.2 apart
        crate->GetTransform()->SetPosition(
            {float(i % 20) * 3.0f - 30.0f + across, 0.5f, float(i / 20) * 3.0f - 15.0f});
        crate->AddComponent<engine::BoxCollider>();
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->SetMass(10.0f);
        crates.push_back(body);
    }
    for (int r = 0; r < 100 && joints; ++r) {
        engine::Rigidbody* a = crates[size_t(2 * r)];
        engine::Rigidbody* b = crates[size_t(2 * r + 1)];
        auto* rope = a->GetGameObject()->AddComponent<engine::SpringJoint>();
        rope->connectedBody = engine::ObjRef<engine::Rigidbody>(b);
        rope->SetConnectedAnchor(glm::vec3(0.0f));
        rope->spring = 1000.0f;
        rope->maxDistance = 1.5f;
        rope->enableCollision = true;
    }
    for (int h = 0; h < 20; ++h) {
        engine::Rigidbody* crate = crates[size_t(10 * h + 5)];
        engine::GameObject* hook = engine::GameObject::Create("Hook");
        hook->GetTransform()->SetPosition(crate->GetTransform()->Position() + glm::vec3(0, 1.5f, 0));
        auto* body = hook->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        if (joints) {
            auto* joint = hook->AddComponent<engine::FixedJoint>();
            joint->connectedBody = engine::ObjRef<engine::Rigidbody>(crate);
        }
        scene.Hooks.push_back(body);
    }
    return scene;
}

double RopeSteps(RopeScene& scene, bool pulling) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    double elapsed = 0.0;
    for (int s = 0; s < kSteps; ++s) {
        for (engine::Rigidbody* hook : scene.Hooks) {
            if (!pulling) break;
            const glm::vec3 p = hook->Position();
            const glm::vec3 toMiddle = glm::vec3(0, 2.0f, 0) - p;
            const float d = glm::length(toMiddle);
            hook->MovePosition(d > 0.5f ? p + toMiddle * (std::min(d, 6.0f * kStep) / d) : p);
        }
        const double start = bench::ThreadSeconds();
        world.Step(kStep);
        world.DeliverEvents();
        elapsed += bench::ThreadSeconds() - start;
    }
    return elapsed;
}

void BM_RopesAndHooks(benchmark::State& state) {
    const bool pulling = state.range(0) != 0;
    double without = 1e30, with = 1e30;
    for (auto _ : state) {
        {
            engine::EngineLoop loop;
            engine::Time::SetFixedDeltaTime(kStep);
            RopeScene plain = BuildRopeScene(false, pulling);
            without = std::min(without, RopeSteps(plain, pulling));
        }
        engine::EngineLoop loop;
        engine::Time::SetFixedDeltaTime(kStep);
        RopeScene tied = BuildRopeScene(true, pulling);
        with = std::min(with, RopeSteps(tied, pulling));
        state.counters["constraints"] = double(engine::PhysicsWorld::Instance().ConstraintCount());
    }
    state.counters["step_us_without_joints"] = without / kSteps * 1e6;
    state.counters["step_us_with_joints"] = with / kSteps * 1e6;
    state.counters["joints_ratio"] = with / without;
}

}  // namespace

BENCHMARK(BM_PileStepWrapperOverRawBullet)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RaysIntoThePile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarOnFourWheels)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_RopesAndHooks)->ArgName("pulling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_MAIN();
