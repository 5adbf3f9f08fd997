/*
 * Checks that world filters hold exactly the entities whose components match their include and
 * exclude sets, that equal sets share one filter, and that iteration order can be reproduced. The
 * tests describe a composition as a four-bit number, SetComponents turns that number into pool
 * additions and removals, and Visit reads back what a filter yields. FilterCases pairs each filter
 * with the same condition as two bit masks, so the expected members are worked out without using
 * the filter. Visits are sorted where only membership matters and compared as they come where
 * order is the subject.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace engine;
using namespace ecs_test;

namespace {

// Components by bit: 1 Position, 2 Velocity, 4 Health, 8 Frozen.
void SetComponents(EcsWorld& world, int entity, int bits) {
    // Adds before removals, so the entity is not deleted half-way by losing its last component.
    auto each = [&](auto&& fn) {
        // The masks in FilterCases depend on this pairing of pool and bit; bits 5, for example,
        // means Position and Health.
        fn(world.GetPool<Position>(), 1);
        fn(world.GetPool<Velocity>(), 2);
        fn(world.GetPool<Health>(), 4);
        fn(world.GetPool<Frozen>(), 8);
    };
    each([&](auto& pool, int bit) {
        // Add throws for a component the entity already has, so only missing ones are added.
        if ((bits & bit) && !pool.Has(entity)) pool.Add(entity);
    });
    // With bits 0 the last Del here also deletes the entity. Any later Has in this loop then asks
    // about a dead id, which answers false.
    each([&](auto& pool, int bit) {
        if (!(bits & bit) && pool.Has(entity)) pool.Del(entity);
    });
}

// Include and Exclude must state the same condition that Make builds. H-P-F has Include 4 for
// Health and Exclude 9, which is Position 1 plus Frozen 8.
struct FilterCase {
    const char* Name;
    std::function<EcsFilter&(EcsWorld&)> Make;
    int Include, Exclude;
};

const std::vector<FilterCase>& FilterCases() {
    static const std::vector<FilterCase> cases = {
        {"P", [](EcsWorld& w) -> EcsFilter& { return w.Filter<Position>().End(); }, 1, 0},
        {"P+V", [](EcsWorld& w) -> EcsFilter& { return w.Filter<Position>().Inc<Velocity>().End(); }, 3, 0},
        {"P-V", [](EcsWorld& w) -> EcsFilter& { return w.Filter<Position>().Exc<Velocity>().End(); }, 1, 2},
        {"P+V-F",
         [](EcsWorld& w) -> EcsFilter& { return w.Filter<Position>().Inc<Velocity>().Exc<Frozen>().End(); },
         3, 8},
        {"H-P-F",
         [](EcsWorld& w) -> EcsFilter& { return w.Filter<Health>().Exc<Position>().Exc<Frozen>().End(); }, 4,
         9},
        {"F+H+V+P",
         [](EcsWorld& w) -> EcsFilter& {
             return w.Filter<Frozen>().Inc<Health>().Inc<Velocity>().Inc<Position>().End();
         },
         15, 0},
    };
    return cases;
}

std::vector<int> Visit(EcsFilter& filter) {
    std::vector<int> visited;
    for (int entity : filter) visited.push_back(entity);
    return visited;
}

std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(EcsFilter, IncludeAndExcludeMatchEveryComposition) {
    // A filter made first has to follow every later component change, while one made last has to
    // collect the entities that already exist. Both must end with the same members.
    for (bool filtersFirst : {true, false}) {
        auto world = EcsWorld::Create();
        std::vector<EcsFilter*> filters;
        if (filtersFirst) {
            for (const auto& c : FilterCases()) filters.push_back(&c.Make(*world));
        }
        // Ids in a new world count up from 0, so the entity with composition bits gets id bits -
        // 1: id 4 holds 5, Position and Health.
        for (int bits = 1; bits < 16; ++bits) SetComponents(*world, world->NewEntity(), bits);
        if (!filtersFirst) {
            for (const auto& c : FilterCases()) filters.push_back(&c.Make(*world));
        }
        for (size_t i = 0; i < filters.size(); ++i) {
            const FilterCase& c = FilterCases()[i];
            std::vector<int> expected;
            for (int e = 0; e < 15; ++e) {
                const int bits = e + 1;
                // For P-V (include 1, exclude 2), bits 5 match because 5 & 1 is 1 and 5 & 2 is 0;
                // bits 3 fail because 3 & 2 is 2.
                if ((bits & c.Include) == c.Include && (bits & c.Exclude) == 0) expected.push_back(e);
            }
            EXPECT_EQ(Sorted(Visit(*filters[i])), expected)
                << c.Name << (filtersFirst ? " made first" : " made last");
            EXPECT_EQ(filters[i]->GetEntitiesCount(), static_cast<int>(expected.size())) << c.Name;
        }
    }
}

// The filters exist before the first entity, so their members come only from updates during the
// random steps. bitsOf is an independent model of the world, and the two are compared at the end.
TEST(EcsFilter, StaysExactUnderRandomChangesAndMatchesAFreshFilter) {
    auto world = EcsWorld::Create();
    std::vector<EcsFilter*> filters;
    for (const auto& c : FilterCases()) filters.push_back(&c.Make(*world));
    std::mt19937 random(1234);
    std::vector<int> bitsOf;  // composition per slot, -1 when dead
    for (int step = 0; step < 3000; ++step) {
        const int action = static_cast<int>(random() % 4);
        // The first step must create an entity whatever the action, since the other branch takes a
        // remainder by bitsOf.size().
        if (action == 0 || bitsOf.empty()) {
            const int e = world->NewEntity();
            // NewEntity can hand out a freed id again, so the table grows only when the id lies
            // past its end.
            if (e >= static_cast<int>(bitsOf.size())) bitsOf.resize(e + 1, -1);
            bitsOf[e] = 1 + static_cast<int>(random() % 15);
            SetComponents(*world, e, bitsOf[e]);
        } else {
            const int e = static_cast<int>(random() % bitsOf.size());
            if (bitsOf[e] < 0) continue;
            if (action == 1) {
                world->DelEntity(e);
                bitsOf[e] = -1;
            } else {
                // Unlike at creation, 0 is possible here, which covers deletion through the loss
                // of the last component.
                const int bits = static_cast<int>(random() % 16);
                SetComponents(*world, e, bits);
                bitsOf[e] = bits == 0 ? -1 : bits;  // losing the last component deletes the entity
                EXPECT_EQ(world->IsEntityAlive(e), bits != 0);
            }
        }
    }
    for (size_t i = 0; i < filters.size(); ++i) {
        const FilterCase& c = FilterCases()[i];
        std::vector<int> expected;
        for (int e = 0; e < static_cast<int>(bitsOf.size()); ++e) {
            // The test for a positive value comes first because -1 has all bits set and would
            // otherwise count as a member of P.
            if (bitsOf[e] > 0 && (bitsOf[e] & c.Include) == c.Include && (bitsOf[e] & c.Exclude) == 0)
                expected.push_back(e);
        }
        EXPECT_EQ(Sorted(Visit(*filters[i])), expected) << c.Name;
    }
}

TEST(EcsFilter, SameSetsGiveTheSameCachedFilter) {
    auto world = EcsWorld::Create();
    EcsFilter& a = world->Filter<Position>().Inc<Velocity>().Exc<Frozen>().Exc<Health>().End();
    EcsFilter& b = world->Filter<Velocity>().Inc<Position>().Exc<Health>().Exc<Frozen>().End();
    EcsFilter& c = world->Filter<Velocity>().Inc<Position>().Exc<Health>().End();
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    // a and b list the same types in different orders and share one filter; c does not exclude
    // Frozen and so needs a second.
    EXPECT_EQ(world->GetFiltersCount(), 2);
}

TEST(EcsFilter, ContradictoryOrRepeatedTypesThrow) {
    auto world = EcsWorld::Create();
    EXPECT_THROW(world->Filter<Position>().Inc<Position>().End(), EcsError);
    EXPECT_THROW(world->Filter<Position>().Exc<Frozen>().Exc<Frozen>().End(), EcsError);
    // EXPECT_THROW checks only the exception type, so this case catches the error itself to
    // compare the text.
    try {
        world->Filter<Position>().Exc<Position>().End();
        FAIL() << "expected a throw";
    } catch (const EcsError& e) {
        EXPECT_STREQ(e.what(), "EcsWorld.Filter: ecs_test::Position is both included and excluded");
    }
}

TEST(EcsFilter, OrderIsJoinOrderWithTheLastFillingALeaversPlace) {
    auto world = EcsWorld::Create();
    auto& healths = world->GetPool<Health>();
    EcsFilter& filter = world->Filter<Health>().End();
    for (int i = 0; i < 5; ++i) healths.Add(world->NewEntity());
    EXPECT_EQ(Visit(filter), (std::vector<int>{0, 1, 2, 3, 4}));
    // Health is the only component of entity 1, so this also deletes the entity and frees its id.
    // In the filter, 4 moves from the end to index 1.
    healths.Del(1);
    EXPECT_EQ(Visit(filter), (std::vector<int>{0, 4, 2, 3}));
    healths.Add(world->NewEntity());  // reuses id 1, joins at the end
    EXPECT_EQ(Visit(filter), (std::vector<int>{0, 4, 2, 3, 1}));
}

TEST(EcsFilter, SameOperationsGiveTheSameOrderInAnotherWorld) {
    auto run = [](unsigned seed) {
        auto world = EcsWorld::Create();
        EcsFilter& filter = world->Filter<Position>().Exc<Frozen>().End();
        std::mt19937 random(seed);
        for (int i = 0; i < 200; ++i) SetComponents(*world, world->NewEntity(), 1 + random() % 15);
        for (int i = 0; i < 300; ++i) {
            const int e = static_cast<int>(random() % world->GetEntitiesCount());
            if (world->IsEntityAlive(e)) SetComponents(*world, e, random() % 16);
        }
        return Visit(filter);
    };
    const auto first = run(7);
    // Without a minimum size, the comparisons below could agree on empty or very short lists.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, run(7));
    // Another seed gives other operations and another result, which shows that the equality above
    // is not true of just any run.
    EXPECT_NE(first, run(8));
}
