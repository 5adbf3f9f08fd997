/*
 * Checks the entity world from outside: ids and generations, how components keep an entity alive,
 * pools reached by id, and what still answers after Destroy. Each test builds its own world, so
 * ids count up from 0 and expected numbers can be written out. The sign of a generation carries
 * the state: positive while the entity lives, negative once it is deleted. Misuse is checked by
 * the error text through ErrorOf, as the exception type is the same for different mistakes.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace ecs_test;

namespace {

// Runs `fn` and returns the EcsError text it throws ("" when nothing is thrown).
template <class F>
std::string ErrorOf(F&& fn) {
    // An exception of another type passes through and fails the test instead of being read as a
    // message.
    try {
        fn();
    } catch (const EcsError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(EcsWorld, NewEntitiesAreAliveWithPositiveGenerations) {
    auto world = EcsWorld::Create();
    const int a = world->NewEntity();
    const int b = world->NewEntity();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_GT(world->GetEntityGen(a), 0);
    EXPECT_GT(world->GetEntityGen(b), 0);
    EXPECT_EQ(world->GetAliveCount(), 2);
    EXPECT_TRUE(world->IsAlive());
    EXPECT_TRUE(world->IsEntityAlive(a));
    // An entity without components is alive here. The rule that an empty entity is deleted applies
    // when a component is removed, not at creation.
    EXPECT_EQ(world->GetComponentsCount(a), 0);
}

TEST(EcsWorld, DeletedIdsAreReusedWithHigherGenerations) {
    auto world = EcsWorld::Create();
    const int e = world->NewEntity();
    int16_t previous = world->GetEntityGen(e);
    for (int round = 0; round < 5; ++round) {
        world->DelEntity(e);
        EXPECT_LE(world->GetEntityGen(e), 0);
        EXPECT_FALSE(world->IsEntityAlive(e));
        // The freed slot is the only one, so the same id comes back. The generation is then what
        // tells the new entity from a stale reference to the old one.
        EXPECT_EQ(world->NewEntity(), e);
        EXPECT_GT(world->GetEntityGen(e), previous);
        previous = world->GetEntityGen(e);
    }
    EXPECT_EQ(world->GetEntitiesCount(), 1);
}

TEST(EcsWorld, GenerationWrapsToPositiveNeverZero) {
    auto world = EcsWorld::Create();
    const int e = world->NewEntity();
    bool wrapped = false;
    int16_t previous = world->GetEntityGen(e);
    // int16_t ends at 32767, so 32769 rounds ask for more generations than there are positive
    // values, and the number has to fall back at some point.
    for (int i = 0; i < std::numeric_limits<int16_t>::max() + 2; ++i) {
        world->DelEntity(e);
        // A fatal check ends the test in the first bad round, where a non-fatal one could report
        // thousands of times.
        ASSERT_LT(world->GetEntityGen(e), 0);
        world->NewEntity();
        const int16_t gen = world->GetEntityGen(e);
        ASSERT_GT(gen, 0);
        // Reuse otherwise raises the generation, so a lower value than before can only come from
        // the wrap.
        if (gen < previous) wrapped = true;
        previous = gen;
    }
    EXPECT_TRUE(wrapped);
}

TEST(EcsWorld, EntitiesCountIsSlotsEverAllocated) {
    struct Case {
        int Create, Delete, CreateAgain, ExpectedCount, ExpectedAlive;
    };
    // In {5, 3, 2} deleting leaves 2 alive, and the two new entities take freed slots: 5 slots, 4
    // alive. In {5, 3, 4} three take freed slots and the fourth needs a new one: 6 slots, 6 alive.
    const Case cases[] = {
        {5, 0, 0, 5, 5}, {5, 3, 2, 5, 4}, {5, 3, 3, 5, 5}, {5, 3, 4, 6, 6}, {2, 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        auto world = EcsWorld::Create();
        for (int i = 0; i < c.Create; ++i) world->NewEntity();
        // Deletes ids 0 to Delete - 1, which relies on a fresh world counting up from 0 and on
        // Delete not being above Create.
        for (int i = 0; i < c.Delete; ++i) world->DelEntity(i);
        for (int i = 0; i < c.CreateAgain; ++i) world->NewEntity();
        EXPECT_EQ(world->GetEntitiesCount(), c.ExpectedCount)
            << c.Create << "/" << c.Delete << "/" << c.CreateAgain;
        EXPECT_EQ(world->GetAliveCount(), c.ExpectedAlive)
            << c.Create << "/" << c.Delete << "/" << c.CreateAgain;
    }
}

TEST(EcsWorld, GrowsPastItsInitialCapacityKeepingComponents) {
    EcsWorldConfig config;
    // Both starting sizes are far below the 100 entities made later, so the entity storage and the
    // pool have to grow on the way.
    config.Entities = 2;
    config.PoolDenseSize = 1;
    auto world = EcsWorld::Create(config);
    auto& health = world->GetPool<Health>();
    // The ids count up together with i, so finding Value equal to the id afterwards shows that
    // growth kept each component with its entity. The reference from Add is used at once and not
    // kept over later Adds.
    for (int i = 0; i < 100; ++i) health.Add(world->NewEntity()).Value = i;
    EXPECT_EQ(world->GetEntitiesCount(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(health.Get(i).Value, i);
    // This filter is built after the components were added, so it has to pick up entities that
    // already match.
    EXPECT_EQ(world->Filter<Health>().End().GetEntitiesCount(), 100);
}

TEST(EcsWorld, LosingTheLastComponentDeletesTheEntity) {
    auto world = EcsWorld::Create();
    auto& positions = world->GetPool<Position>();
    auto& healths = world->GetPool<Health>();
    const int e = world->NewEntity();
    positions.Add(e);
    healths.Add(e);
    EXPECT_EQ(world->GetComponentsCount(e), 2);
    positions.Del(e);
    EXPECT_TRUE(world->IsEntityAlive(e));
    EXPECT_EQ(world->GetComponentsCount(e), 1);
    healths.Del(e);
    EXPECT_FALSE(world->IsEntityAlive(e));
    EXPECT_EQ(world->GetAliveCount(), 0);
    EXPECT_EQ(world->NewEntity(), e) << "the freed slot is reused";
}

TEST(EcsWorld, EmptyNewEntityStaysAliveUntilAComponentComesAndGoes) {
    auto world = EcsWorld::Create();
    auto& healths = world->GetPool<Health>();
    const int e = world->NewEntity();
    healths.Del(e);  // nothing to remove: no deletion
    EXPECT_TRUE(world->IsEntityAlive(e));
    // Takes the component count from 0 to 1, so that the next Del is a real removal that empties
    // the entity, unlike the one above.
    healths.Add(e);
    EXPECT_TRUE(world->IsEntityAlive(e));
    healths.Del(e);
    EXPECT_FALSE(world->IsEntityAlive(e));
}

TEST(EcsWorld, DelEntityRemovesEveryComponent) {
    auto world = EcsWorld::Create();
    auto& positions = world->GetPool<Position>();
    auto& names = world->GetPool<Named>();
    // `keep` shares the Position pool with `gone`, so its X = 1 shows that the deletion took out
    // one entity's data and left its neighbour's alone.
    const int keep = world->NewEntity();
    const int gone = world->NewEntity();
    positions.Add(keep).X = 1;
    positions.Add(gone).X = 2;
    names.Add(gone).Name = "gone";
    world->DelEntity(gone);
    EXPECT_EQ(positions.Count(), 1u);
    EXPECT_EQ(names.Count(), 0u);
    EXPECT_EQ(positions.Get(keep).X, 1);
    // The slot is reused on purpose: data left under the old id would show up as components the
    // new entity was never given.
    const int reused = world->NewEntity();
    ASSERT_EQ(reused, gone);
    EXPECT_FALSE(positions.Has(reused));
    EXPECT_FALSE(names.Has(reused));
    EXPECT_EQ(world->GetComponentsCount(reused), 0);
}

TEST(EcsWorld, MisuseFailsLoudly) {
    auto world = EcsWorld::Create();
    const int e = world->NewEntity();
    world->DelEntity(e);
    // Three kinds of bad id: 0 was allocated and then freed, 7 is past the single slot, and -1 is
    // below the range. GetEntityGen accepts a freed id, so its error speaks of allocation and not
    // of being alive.
    EXPECT_EQ(ErrorOf([&] { world->DelEntity(e); }), "EcsWorld.DelEntity: entity 0 is not alive");
    EXPECT_EQ(ErrorOf([&] { world->GetEntityGen(7); }),
              "EcsWorld.GetEntityGen: entity 7 was never allocated");
    EXPECT_EQ(ErrorOf([&] { world->GetComponentsCount(-1); }),
              "EcsWorld.GetComponentsCount: entity -1 is not alive");
}

TEST(EcsWorld, PoolsAreReachedByIdInTheOrderOfFirstUse) {
    auto world = EcsWorld::Create();
    // The first request for a type creates its pool and gives it the next id: Velocity 0, Health
    // 1. The later GetPool calls find those pools again, so the count stays at 2.
    world->GetPool<Velocity>();
    world->GetPool<Health>();
    ASSERT_EQ(world->GetPoolsCount(), 2);
    EXPECT_EQ(&world->GetPoolById(0), &world->GetPool<Velocity>());
    EXPECT_EQ(&world->GetPoolById(1), &world->GetPool<Health>());
    EXPECT_EQ(ErrorOf([&] { world->GetPoolById(2); }), "EcsWorld.GetPoolById: no pool 2 (the world has 2)");
    EXPECT_EQ(ErrorOf([&] { world->GetPoolById(-1); }), "EcsWorld.GetPoolById: no pool -1 (the world has 2)");
    world->Destroy();
    // Id 0 was valid a moment ago; after Destroy the state of the world is reported, not the id.
    EXPECT_EQ(ErrorOf([&] { world->GetPoolById(0); }), "EcsWorld.GetPoolById: the world is destroyed");
}

TEST(EcsWorld, DestroyDeletesEverythingAndLaterUseThrows) {
    auto world = EcsWorld::Create();
    // The pool and the filter are taken before Destroy and used after it, so both references have
    // to stay usable while `world` is held.
    auto& healths = world->GetPool<Health>();
    EcsFilter& filter = world->Filter<Health>().End();
    for (int i = 0; i < 4; ++i) healths.Add(world->NewEntity());
    world->Destroy();
    EXPECT_FALSE(world->IsAlive());
    EXPECT_EQ(world->GetAliveCount(), 0);
    EXPECT_EQ(healths.Count(), 0u);
    EXPECT_EQ(filter.GetEntitiesCount(), 0);
    // A pass over the filter is still allowed and visits nothing. Adding entity + 1 lets even a
    // leftover id 0 change the sum.
    int visited = 0;
    for (int entity : filter) visited += entity + 1;
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(ErrorOf([&] { world->NewEntity(); }), "EcsWorld.NewEntity: the world is destroyed");
    EXPECT_EQ(ErrorOf([&] { world->DelEntity(0); }), "EcsWorld.DelEntity: the world is destroyed");
    EXPECT_EQ(ErrorOf([&] { world->GetEntityGen(0); }), "EcsWorld.GetEntityGen: the world is destroyed");
    EXPECT_EQ(ErrorOf([&] { world->GetPool<Health>(); }), "EcsWorld.GetPool: the world is destroyed");
    EXPECT_EQ(ErrorOf([&] { world->GetPool<Velocity>(); }), "EcsWorld.GetPool: the world is destroyed");
    // For pool calls only the common part of the message is matched. Count is no such call: it
    // answered 0 above without throwing.
    EXPECT_NE(ErrorOf([&] { healths.Get(0); }).find("the world is destroyed"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { healths.Add(0); }).find("the world is destroyed"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { healths.Has(0); }).find("the world is destroyed"), std::string::npos);
    world->Destroy();  // a second Destroy is harmless
    EXPECT_FALSE(world->IsAlive());
}

TEST(EcsWorld, DestroyDuringAFilterPassThrows) {
    auto world = EcsWorld::Create();
    world->GetPool<Health>().Add(world->NewEntity());
    EcsFilter& filter = world->Filter<Health>().End();
    std::string error;
    for (int entity : filter) {
        (void)entity;
        // Destroy has to be called from inside the loop, while the pass is running. The text is
        // kept outside, so an empty string at the end would also reveal a loop that never ran.
        error = ErrorOf([&] { world->Destroy(); });
    }
    EXPECT_EQ(error, "EcsWorld.Destroy: a filter pass is running");
    EXPECT_TRUE(world->IsAlive());
}
