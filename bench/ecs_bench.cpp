// Entity-world speed on 2^20 entities; the "per_entity" counter is the time per entity (e.g. 1.9ns).
#include "engine/ecs/EcsWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kEntities = 1 << 20;

struct Position {
    float X = 0, Y = 0, Z = 0;
};
struct Velocity {
    float X = 1, Y = 2, Z = 3;
};

void ReportPerEntity(benchmark::State& state, int perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["per_entity"] = benchmark::Counter(
        perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::shared_ptr<EcsWorld> MakeMovers(int count) {
    auto world = EcsWorld::Create();
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    world->Filter<Position>().Inc<Velocity>().End();
    for (int i = 0; i < count; ++i) {
        const int e = world->NewEntity();
        positions.Add(e);
        velocities.Add(e);
    }
    return world;
}

void BM_IterateTwoComponents(benchmark::State& state) {
    auto world = MakeMovers(kEntities);
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    EcsFilter& movers = world->Filter<Position>().Inc<Velocity>().End();
    for (auto _ : state) {
        for (int e : movers) {
            Position& p = positions.Get(e);
            const Velocity& v = velocities.Get(e);
            p.X += v.X;
            p.Y += v.Y;
            p.Z += v.Z;
        }
        benchmark::DoNotOptimize(positions.Get(0));
    }
    ReportPerEntity(state, kEntities);
}

void BM_CreateWithTwoComponents_FreshWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = EcsWorld::Create();
        world->Filter<Position>().Inc<Velocity>().End();
        auto& positions = world->GetPool<Position>();
        auto& velocities = world->GetPool<Velocity>();
        state.ResumeTiming();
        for (int i = 0; i < kEntities; ++i) {
            const int e = world->NewEntity();
            positions.Add(e);
            velocities.Add(e);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    ReportPerEntity(state, kEntities);
}

void BM_CreateWithTwoComponents_ReusedSlots(benchmark::State& state) {
    auto world = MakeMovers(kEntities);
    for (int e = 0; e < kEntities; ++e) world->DelEntity(e);
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    for (auto _ : state) {
        for (int i = 0; i < kEntities; ++i) {
            const int e = world->NewEntity();
            positions.Add(e);
            velocities.Add(e);
        }
        state.PauseTiming();
        for (int e = 0; e < kEntities; ++e) world->DelEntity(e);
        state.ResumeTiming();
    }
    ReportPerEntity(state, kEntities);
}

void BM_DestroyWithTwoComponents(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = MakeMovers(kEntities);
        state.ResumeTiming();
        for (int e = 0; e < kEntities; ++e) world->DelEntity(e);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    ReportPerEntity(state, kEntities);
}

void BM_AddRemoveOneComponent(benchmark::State& state) {
    auto world = EcsWorld::Create();
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    EcsFilter& movers = world->Filter<Position>().Inc<Velocity>().End();
    for (int i = 0; i < kEntities; ++i) positions.Add(world->NewEntity());
    for (auto _ : state) {
        for (int e = 0; e < kEntities; ++e) velocities.Add(e);
        for (int e = 0; e < kEntities; ++e) velocities.Del(e);
    }
    benchmark::DoNotOptimize(movers.GetEntitiesCount());
    ReportPerEntity(state, kEntities);
}

}  // namespace

BENCHMARK(BM_IterateTwoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateWithTwoComponents_FreshWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateWithTwoComponents_ReusedSlots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyWithTwoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRemoveOneComponent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
