// What a filter pass sees while the pass itself changes the world.
#include "EcsTestComponents.h"
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

using namespace engine;
using namespace ecs_test;

namespace {

// The references are initialised from World, so World must stay the first member; it also keeps
// the pools and the filter alive.
struct PassWorld {
    std::shared_ptr<EcsWorld> World = EcsWorld::Create();
    EcsPool<Position>& Positions = World->GetPool<Position>();
    EcsPool<Velocity>& Velocities = World->GetPool<Velocity>();
    EcsPool<Frozen>& Frozens = World->GetPool<Frozen>();
    // Moving: Position and Velocity, not Frozen.
    EcsFilter& Moving = World->Filter<Position>().Inc<Velocity>().Exc<Frozen>().End();

    // The entity starts to match at the second Add. A new world hands out ids from 0 upwards,
    // which lets the tests name entities by number.
    int MakeMoving() {
        const int e = World->NewEntity();
        Positions.Add(e);
        Velocities.Add(e);
        return e;
    }
};

// Works on its own copy. Used where the tests compare which entities are members and not their
// order, which removals may change.
std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(EcsFilterPass, LeaversAreNotVisitedLaterAndJoinersWaitForTheNextPass) {
    // Each case changes entity 5 (not yet visited) when the pass is at entity 0.
    struct Case {
        const char* Name;
        std::function<void(PassWorld&)> Change;
        // Kept apart from MemberAfter because an entity that leaves and comes back is a member
        // again, yet the running pass does not visit it.
        bool VisitedLater;
        bool MemberAfter;
    };
    const Case cases[] = {
        {"delete", [](PassWorld& w) { w.World->DelEntity(5); }, false, false},
        {"lose included", [](PassWorld& w) { w.Velocities.Del(5); }, false, false},
        {"gain excluded", [](PassWorld& w) { w.Frozens.Add(5); }, false, false},
        {"lose and regain included",
         [](PassWorld& w) {
             w.Velocities.Del(5);
             w.Velocities.Add(5);
         },
         false, true},
        {"delete and reuse the id",
         [](PassWorld& w) {
             w.World->DelEntity(5);
             // The freed id is handed out again at once, so the new entity has the old number, but
             // for this pass it is a joiner and has to wait.
             ASSERT_EQ(w.MakeMoving(), 5);
         },
         false, true},
        {"unrelated component", [](PassWorld& w) { w.World->GetPool<Health>().Add(5); }, true, true},
    };
    for (const Case& c : cases) {
        PassWorld w;
        for (int i = 0; i < 8; ++i) w.MakeMoving();
        std::vector<int> visited;
        for (int e : w.Moving) {
            visited.push_back(e);
            // Entities are visited in the order 0 to 7, so entity 5 is still ahead at this point.
            if (e == 0) c.Change(w);
        }
        EXPECT_EQ(std::count(visited.begin(), visited.end(), 5), c.VisitedLater ? 1 : 0) << c.Name;
        EXPECT_EQ(visited.size(), c.VisitedLater ? 8u : 7u) << c.Name;
        EXPECT_EQ(w.Moving.Contains(5), c.MemberAfter) << c.Name;
        EXPECT_EQ(w.Moving.GetEntitiesCount(), c.MemberAfter ? 8 : 7) << c.Name;
        // The lock taken for the loop is gone once the loop ends.
        EXPECT_FALSE(w.Moving.IsLocked()) << c.Name;
    }
}

TEST(EcsFilterPass, EntitiesJoiningDuringThePassAreAddedAfterIt) {
    PassWorld w;
    for (int i = 0; i < 3; ++i) w.MakeMoving();
    const int parked = w.World->NewEntity();
    w.Positions.Add(parked);
    // Frozen goes on before Velocity, so the parked entity never matches, not even between two
    // calls.
    w.Frozens.Add(parked);
    w.Velocities.Add(parked);
    std::vector<int> visited;
    for (int e : w.Moving) {
        visited.push_back(e);
        // Three visits make three entities. The parked one has id 3, so these get 4, 5 and 6.
        w.MakeMoving();
        // Comes after the MakeMoving of the same visit, so the parked entity joins behind 4 and
        // ahead of 5.
        if (e == 0) w.Frozens.Del(parked);  // joins by losing an excluded component
        EXPECT_EQ(w.Moving.GetEntitiesCount(), 3) << "joiners are not counted during the pass";
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    std::vector<int> after;
    for (int e : w.Moving) after.push_back(e);
    EXPECT_EQ(after, (std::vector<int>{0, 1, 2, 4, parked, 5, 6})) << "joiners in the order they joined";
}

TEST(EcsFilterPass, DeletingEveryLaterEntityEndsThePass) {
    PassWorld w;
    for (int i = 0; i < 10; ++i) w.MakeMoving();
    std::vector<int> visited;
    for (int e : w.Moving) {
        visited.push_back(e);
        if (e == 2) {
            // Empties the whole rest of the pass, so it must skip to its end without stopping at a
            // deleted entity.
            for (int other = 3; other < 10; ++other) w.World->DelEntity(other);
            w.Velocities.Del(1);  // already visited: leaving changes nothing for this pass
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    std::vector<int> after;
    for (int e : w.Moving) after.push_back(e);
    // Entity 1 is still alive but lost its Velocity; 3 to 9 were deleted.
    EXPECT_EQ(Sorted(after), (std::vector<int>{0, 2}));
}

TEST(EcsFilterPass, CurrentEntityCanBeDeletedOrChanged) {
    PassWorld w;
    for (int i = 0; i < 6; ++i) w.MakeMoving();
    std::vector<int> visited;
    for (int e : w.Moving) {
        visited.push_back(e);
        // Over ids 0 to 5 this deletes 0 and 3, makes 1 and 4 leave and re-join, and leaves 2 and
        // 5 alone.
        if (e % 3 == 0) w.World->DelEntity(e);
        if (e % 3 == 1) {
            w.Velocities.Del(e);
            w.Velocities.Add(e);  // leaves and re-joins: visited once only
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    std::vector<int> after;
    for (int e : w.Moving) after.push_back(e);
    EXPECT_EQ(Sorted(after), (std::vector<int>{1, 2, 4, 5}));
}

TEST(EcsFilterPass, NestedPassesOfTheSameFilterAreSafe) {
    PassWorld w;
    for (int i = 0; i < 6; ++i) w.MakeMoving();
    std::vector<int> outer;
    int innerVisits = 0;
    for (int e : w.Moving) {
        outer.push_back(e);
        if (e == 1) {
            for (int inner : w.Moving) {
                ++innerVisits;
                if (inner == 4) w.World->DelEntity(3);  // inner has passed 3 (order 0..5)
                if (inner == 4) w.World->DelEntity(5);  // inner has not reached 5
                EXPECT_NE(inner, 5);
            }
            // The end of the inner pass must give back only its own lock, otherwise changes would
            // reach the list while the outer pass still walks it.
            EXPECT_TRUE(w.Moving.IsLocked()) << "the outer pass still holds its lock";
            w.MakeMoving();  // joins after the outer pass
        }
    }
    // The inner pass visits 0 to 4 and skips 5, which it deleted on its last visit.
    EXPECT_EQ(innerVisits, 5);
    // Changes made in the inner pass count for the outer one too: it skips 3 and 5, and also the
    // new entity that took over id 5.
    EXPECT_EQ(outer, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_FALSE(w.Moving.IsLocked());
    std::vector<int> after;
    for (int e : w.Moving) after.push_back(e);
    // 3 and 5 were deleted; the entity made in the outer pass reused the last freed id, 5.
    EXPECT_EQ(after, (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST(EcsFilterPass, AThrowInsideAPassReleasesTheLock) {
    PassWorld w;
    for (int i = 0; i < 3; ++i) w.MakeMoving();
    EXPECT_THROW(
        {
            for (int e : w.Moving) {
                // Done before the throw, so the pass is left by unwinding with a removal already
                // made, and the filter must still come out with the right members.
                w.World->DelEntity(2);
                if (e == 0) throw std::runtime_error("stop");
            }
        },
        std::runtime_error);
    EXPECT_FALSE(w.Moving.IsLocked());
    EXPECT_EQ(w.Moving.GetEntitiesCount(), 2);
    EXPECT_FALSE(w.Moving.Contains(2));
}

TEST(EcsFilterPass, RandomChangesNeverShowAStaleEntity) {
    PassWorld w;
    // A fixed seed repeats the same changes on every run, so a failing round can be reproduced.
    std::mt19937 random(99);
    for (int i = 0; i < 200; ++i) w.MakeMoving();
    auto& healths = w.World->GetPool<Health>();
    for (int round = 0; round < 20; ++round) {
        std::set<int> seen;
        for (int e : w.Moving) {
            ASSERT_TRUE(w.World->IsEntityAlive(e));
            ASSERT_TRUE(w.Positions.Has(e) && w.Velocities.Has(e) && !w.Frozens.Has(e));
            // insert reports false for an id already seen in this round. That also catches an id
            // that was deleted, reused and then visited again.
            ASSERT_TRUE(seen.insert(e).second) << "visited twice: " << e;
            for (int k = 0; k < 3; ++k) {
                // The count spans dead ids as well, so the target may be one of them.
                const int target = static_cast<int>(random() % w.World->GetEntitiesCount());
                if (!w.World->IsEntityAlive(target)) {
                    // About half the picks of a dead id make a new entity, which can bring freed
                    // ids back during the pass.
                    if (random() % 2) w.MakeMoving();
                    continue;
                }
                // Cases 1, 2 and 4 toggle a component the filter looks at, so entities both leave
                // and join; 0 deletes, 3 adds an unrelated component and the default creates.
                switch (random() % 6) {
                    case 0:
                        w.World->DelEntity(target);
                        break;
                    case 1:
                        // Both arms of the conditional need the same type. Del gives void, so the
                        // result of Add is cast to void.
                        w.Velocities.Has(target) ? w.Velocities.Del(target) : (void)w.Velocities.Add(target);
                        break;
                    case 2:
                        w.Frozens.Has(target) ? w.Frozens.Del(target) : (void)w.Frozens.Add(target);
                        break;
                    case 3:
                        // Health is not part of the filter, so adding it must not change the
                        // membership.
                        if (!healths.Has(target)) healths.Add(target);
                        break;
                    case 4:
                        w.Positions.Has(target) ? w.Positions.Del(target) : (void)w.Positions.Add(target);
                        break;
                    default:
                        w.MakeMoving();
                        break;
                }
            }
        }
        // After the pass the filter holds exactly the matching alive entities.
        std::vector<int> expected;
        // Works out the members from the pools alone, without the filter. The ids come in rising
        // order, so only the filter's own list needs sorting.
        for (int e = 0; e < w.World->GetEntitiesCount(); ++e) {
            if (w.World->IsEntityAlive(e) && w.Positions.Has(e) && w.Velocities.Has(e) && !w.Frozens.Has(e))
                expected.push_back(e);
        }
        std::vector<int> members;
        for (int e : w.Moving) members.push_back(e);
        ASSERT_EQ(Sorted(members), expected) << "round " << round;
        ASSERT_EQ(w.Moving.GetEntitiesCount(), static_cast<int>(expected.size()));
    }
}

TEST(EcsFilterPass, RemovingAWholePoolDuringAPassIsSafe) {
    PassWorld w;
    for (int i = 0; i < 5; ++i) w.MakeMoving();
    std::vector<int> visited;
    for (int e : w.Moving) {
        visited.push_back(e);
        // The first visit strips Velocity from all five entities, so the pass ends after entity 0
        // and this line runs once.
        w.Velocities.DelAll();
    }
    EXPECT_EQ(visited, std::vector<int>{0});
    EXPECT_EQ(w.Moving.GetEntitiesCount(), 0);
    // The entities keep their Position: only the emptied pool has changed.
    EXPECT_EQ(w.Positions.Count(), 5u);
}
