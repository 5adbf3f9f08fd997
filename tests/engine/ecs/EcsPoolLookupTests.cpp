// Get finds each entity's own component whatever order it is asked in: storage order (the pool
// tries the place after the last one found first), against it, at random, and across additions
// and removals that move components between places.
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace engine;

namespace {

struct Owner {
    int Entity = -1;
};
struct Weight {
    float Kg = 0;
};

// A world whose members were deleted and made again at random, as play leaves it; every
// component holds the id of its entity.
std::shared_ptr<EcsWorld> ChurnedWorld(int count, unsigned seed) {
    auto world = EcsWorld::Create();
    auto& owners = world->GetPool<Owner>();
    auto& weights = world->GetPool<Weight>();
    auto make = [&] {
        const int e = world->NewEntity();
        owners.Add(e).Entity = e;
        weights.Add(e).Kg = static_cast<float>(e);
    };
    for (int i = 0; i < count; ++i) make();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (int i = 0; i < count / 2; ++i) world->DelEntity(order[static_cast<size_t>(i)]);
    for (int i = 0; i < count / 3; ++i) make();
    return world;
}

std::vector<int> Members(EcsWorld& world) {
    std::vector<int> members;
    for (int e : world.Filter<Owner>().Inc<Weight>().End()) members.push_back(e);
    return members;
}

TEST(EcsPoolLookup, EveryOrderOfAskingFindsTheEntitysOwnComponent) {
    auto world = ChurnedWorld(500, 7);
    auto& owners = world->GetPool<Owner>();
    auto& weights = world->GetPool<Weight>();
    const std::vector<int> members = Members(*world);
    ASSERT_EQ(members.size(), 500u - 250u + 166u);

    const std::vector<int> reversed(members.rbegin(), members.rend());
    std::vector<int> shuffled = members;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    std::vector<int> twice;  // each entity asked for twice in a row, then the next
    for (int e : members) twice.insert(twice.end(), {e, e});
    const std::vector<const std::vector<int>*> orders = {&members, &reversed, &shuffled, &twice};
    for (const std::vector<int>* order : orders) {
        for (int e : *order) {
            ASSERT_EQ(owners.Get(e).Entity, e);
            ASSERT_EQ(weights.Get(e).Kg, static_cast<float>(e));
        }
    }
}

TEST(EcsPoolLookup, AComponentMovedByARemovalIsFoundInItsNewPlace) {
    auto world = EcsWorld::Create();
    auto& owners = world->GetPool<Owner>();
    std::vector<int> entities;
    for (int i = 0; i < 6; ++i) {
        entities.push_back(world->NewEntity());
        owners.Add(entities.back()).Entity = entities.back();
    }
    // Found in order up to the second; then the third's removal moves the last into its place,
    // the very place after the last one found.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(owners.Get(entities[i]).Entity, entities[i]);
    owners.Del(entities[2]);
    EXPECT_EQ(owners.Get(entities[5]).Entity, entities[5]);
    EXPECT_EQ(owners.Get(entities[3]).Entity, entities[3]);
    // The entity removed is not found, even when asked for where it used to be.
    owners.Get(entities[1]);
    EXPECT_THROW(owners.Get(entities[2]), EcsError);
    // Removing the last one leaves the place after the last one found beyond the end.
    owners.Get(entities[4]);
    owners.Del(entities[5]);
    owners.Del(entities[4]);
    EXPECT_THROW(owners.Get(entities[4]), EcsError);
    EXPECT_EQ(owners.Get(entities[0]).Entity, entities[0]);
    // A new component in the freed slot is the new one, not a left-over.
    const int reborn = world->NewEntity();
    owners.Add(reborn).Entity = 1000;
    EXPECT_EQ(owners.Get(reborn).Entity, 1000);
}

TEST(EcsPoolLookup, AChurnedPassSeesTheSameComponentsAsTheirEntities) {
    // Writes made through one pass are the ones a later pass reads, entity by entity.
    auto world = ChurnedWorld(300, 11);
    auto& weights = world->GetPool<Weight>();
    EcsFilter& filter = world->Filter<Owner>().Inc<Weight>().End();
    for (int e : filter) weights.Get(e).Kg += 0.5f;
    for (int e : Members(*world)) EXPECT_EQ(weights.Get(e).Kg, static_cast<float>(e) + 0.5f) << e;
}

}  // namespace
