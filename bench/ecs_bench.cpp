// Entity-world speed on 2^20 entities; the "per_entity" counter is the time per entity (e.g. 1.9ns).
// BM_IterateAfterChurn_VersusFresh: the pass after random deletion and re-creation of half the
// entities against the pass over a freshly filled world ("ratio"; the aim is at most 1.3).
#include "engine/ecs/EcsWorld.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// Times the basic operations of an entity world: creating and deleting entities, adding and
// removing components, and walking a filter over two pools. Most benchmarks start from MakeMovers
// and end in ReportPerEntity, which turns the run into a cost per entity. Set-up and teardown
// inside a loop run with the clock paused. The churn benchmark takes its own times instead,
// alternating passes over two worlds and comparing the medians. Several loops use entity numbers
// directly and rely on a filled world numbering its entities from 0 to count - 1.
constexpr int kEntities = 1 << 20;

struct Position {
    float X = 0, Y = 0, Z = 0;
};
// Movers keep these defaults, so each pass adds (1, 2, 3) to a position and needs no set-up after
// Add.
struct Velocity {
    float X = 1, Y = 2, Z = 3;
};

void ReportPerEntity(benchmark::State& state, int perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    // The rate flag multiplies the value by the iterations and divides by the elapsed time, giving
    // entities per second; kInvert turns that into seconds per entity. A pass of 2 ms over
    // 1,048,576 entities shows as about 1.9 ns.
    state.counters["per_entity"] = benchmark::Counter(
        perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::shared_ptr<EcsWorld> MakeMovers(int count) {
    auto world = EcsWorld::Create();
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    // The result is dropped on purpose of order alone: the filter is requested while the world is
    // empty, before any component is added.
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
        // Reading one result back keeps the compiler from discarding the pass. Entity 0 must exist
        // and have a Position.
        benchmark::DoNotOptimize(positions.Get(0));
    }
    ReportPerEntity(state, kEntities);
}

void BM_CreateWithTwoComponents_FreshWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new world in each iteration means no entity slot is ever reused. The filter and both
        // pools are requested before the clock resumes, so only the filling is timed.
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
        // Without this reset the world would be destroyed at the end of the loop body, with the
        // clock running again.
        world.reset();
        state.ResumeTiming();
    }
    ReportPerEntity(state, kEntities);
}

void BM_CreateWithTwoComponents_ReusedSlots(benchmark::State& state) {
    auto world = MakeMovers(kEntities);
    // Emptying the full world once beforehand lets even the first timed pass run on slots that
    // were used before.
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
        // Restores the empty world for the next pass. It deletes by number, so the new entities
        // must have received the same range of numbers again.
        for (int e = 0; e < kEntities; ++e) world->DelEntity(e);
        state.ResumeTiming();
    }
    ReportPerEntity(state, kEntities);
}

void BM_DestroyWithTwoComponents(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Deletion uses the world up, so each iteration needs a full one, built off the clock.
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
    // The entities start with a Position only. Adding a Velocity is then what makes each one match
    // the filter, and removing it ends the match.
    for (int i = 0; i < kEntities; ++i) positions.Add(world->NewEntity());
    for (auto _ : state) {
        for (int e = 0; e < kEntities; ++e) velocities.Add(e);
        // Leaves each entity as the iteration found it, so the next one can add again. The
        // reported cost per entity covers one add and one removal together.
        for (int e = 0; e < kEntities; ++e) velocities.Del(e);
    }
    benchmark::DoNotOptimize(movers.GetEntitiesCount());
    ReportPerEntity(state, kEntities);
}

// The movers' pass, as BM_IterateTwoComponents times it.
void MoveAll(EcsFilter& movers, EcsPool<Position>& positions, EcsPool<Velocity>& velocities) {
    for (int e : movers) {
        Position& p = positions.Get(e);
        const Velocity& v = velocities.Get(e);
        p.X += v.X;
        p.Y += v.Y;
        p.Z += v.Z;
    }
}

// A world of `count` movers as play leaves it: half of them, picked at random, deleted, and as
// many new ones made in their place.
std::shared_ptr<EcsWorld> MakeChurnedMovers(int count) {
    auto world = MakeMovers(count);
    auto& positions = world->GetPool<Position>();
    auto& velocities = world->GetPool<Velocity>();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed gives the same order on every run with the same standard library, so results
    // can be compared between runs.
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    // Taking the first half of a shuffled list of distinct numbers picks entities at random
    // without deleting one twice.
    for (int i = 0; i < count / 2; ++i) world->DelEntity(order[static_cast<size_t>(i)]);
    // Creation starts only after all deletions are done, and it adds as many as were removed, so
    // the world again holds `count` movers, also when `count` is odd.
    for (int i = 0; i < count / 2; ++i) {
        const int e = world->NewEntity();
        positions.Add(e);
        velocities.Add(e);
    }
    return world;
}

// The pass over a churned world beside the pass over a freshly filled one of the same size, timed
// in turns (the machine is shared): "ratio" is the median churned pass over the median fresh one.
void BM_IterateAfterChurn_VersusFresh(benchmark::State& state) {
    auto fresh = MakeMovers(kEntities);
    auto churned = MakeChurnedMovers(kEntities);
    // Holds references into a world, so `fresh` and `churned` must outlive the sides; being
    // declared earlier, they are destroyed later.
    struct Side {
        EcsFilter& Movers;
        EcsPool<Position>& Positions;
        EcsPool<Velocity>& Velocities;
        std::vector<double> Times;
    };
    auto side = [](EcsWorld& w) {
        return Side{w.Filter<Position>().Inc<Velocity>().End(), w.GetPool<Position>(), w.GetPool<Velocity>(), {}};
    };
    Side sides[2] = {side(*fresh), side(*churned)};
    // The ratio means something only if both passes visit the same number of entities.
    if (sides[0].Movers.GetEntitiesCount() != sides[1].Movers.GetEntitiesCount())
        throw std::runtime_error("the churned world lost movers");
    for (auto _ : state) {
        // Each iteration times one fresh and one churned pass back to back, so a slow spell of the
        // machine tends to touch both sides.
        for (Side& s : sides) {
            const auto start = std::chrono::steady_clock::now();
            MoveAll(s.Movers, s.Positions, s.Velocities);
            s.Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["fresh_ms"] = bench::Median(sides[0].Times);
    state.counters["churned_ms"] = bench::Median(sides[1].Times);
    state.counters["ratio"] = bench::Median(sides[1].Times) / bench::Median(sides[0].Times);
}

}  // namespace

// The fixed count gives 41 samples per side, an odd number with one middle value. The library's
// own time covers both passes together, so the counters carry the comparison.
BENCHMARK(BM_IterateAfterChurn_VersusFresh)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BM_IterateTwoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateWithTwoComponents_FreshWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateWithTwoComponents_ReusedSlots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyWithTwoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRemoveOneComponent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
