/*
 * Exercises component pools: adding, reading and removing components, the error texts for misuse,
 * tags, access without knowing the component type, and a world with many types. Each test makes
 * its own world and takes pools from it by type, so ids start at 0 and can be written out in the
 * expectations. Two rules shape the tests: a removal can move another component into the freed
 * place, and an entity that loses its last component is deleted.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

using namespace engine;
using namespace ecs_test;

namespace {

// Returns the text of the EcsError that fn throws, or an empty string if it throws nothing, so a
// call that unexpectedly succeeds shows up as a text mismatch. Other exceptions pass through to
// the test.
template <class F>
std::string ErrorOf(F&& fn) {
    try {
        fn();
    } catch (const EcsError& e) {
        return e.what();
    }
    return "";
}

// Each N makes a separate type and so a separate pool, which yields many component types without
// declaring them one by one.
template <int N>
struct Numbered {
    int Value = N;
};

// The fold over the comma operator expands to one Add for each N, from left to right, all on the
// same entity.
template <int... N>
void AddNumbered(EcsWorld& world, int entity, std::integer_sequence<int, N...>) {
    (world.GetPool<Numbered<N>>().Add(entity), ...);
}

}  // namespace

TEST(EcsPool, AddGetHasDelAndCount) {
    auto world = EcsWorld::Create();
    auto& healths = world->GetPool<Health>();
    EXPECT_EQ(&healths, &world->GetPool<Health>());
    EXPECT_EQ(&healths.GetWorld(), world.get());
    const int e = world->NewEntity();
    EXPECT_FALSE(healths.Has(e));
    Health& added = healths.Add(e);
    EXPECT_EQ(added.Value, 100) << "components start from their declared defaults";
    // Add returns a reference to the stored component, so this write must be visible through Get.
    added.Value = 7;
    EXPECT_TRUE(healths.Has(e));
    EXPECT_EQ(&healths.Get(e), &added);
    EXPECT_EQ(healths.Get(e).Value, 7);
    EXPECT_EQ(healths.Count(), 1u);
    const int other = world->NewEntity();
    healths.Del(other);  // absent: nothing happens
    EXPECT_EQ(healths.Count(), 1u);
    // This entity never had a component, and a Del that finds nothing must not delete it for being
    // empty.
    EXPECT_TRUE(world->IsEntityAlive(other));
}

TEST(EcsPool, RemovalKeepsTheOtherComponentsValues) {
    auto world = EcsWorld::Create();
    auto& names = world->GetPool<Named>();
    for (int i = 0; i < 6; ++i) {
        Named& named = names.Add(world->NewEntity());
        named.Name = "entity " + std::to_string(i);
        // The string and the vector differ for each entity, so contents that were lost or mixed up
        // by a move would be noticed.
        named.Items.assign(static_cast<size_t>(i), i);
    }
    // The last component fills each gap. Storage goes from 0 1 2 3 4 5 to 5 1 2 3 4, then 5 1 2 4,
    // then 4 1 2, so the raw ids are sorted before the comparison below.
    for (int removed : {0, 3, 5}) names.Del(removed);
    EXPECT_EQ(names.Count(), 3u);
    for (int kept : {1, 2, 4}) {
        EXPECT_EQ(names.Get(kept).Name, "entity " + std::to_string(kept));
        EXPECT_EQ(names.Get(kept).Items, std::vector<int>(static_cast<size_t>(kept), kept));
    }
    std::vector<int> entities(names.GetRawEntities().begin(), names.GetRawEntities().end());
    std::sort(entities.begin(), entities.end());
    EXPECT_EQ(entities, (std::vector<int>{1, 2, 4}));
}

TEST(EcsPool, TagComponentsWork) {
    static_assert(std::is_empty_v<Frozen>);
    auto world = EcsWorld::Create();
    auto& frozen = world->GetPool<Frozen>();
    const int a = world->NewEntity();
    const int b = world->NewEntity();
    frozen.Add(a);
    frozen.Add(b);
    EXPECT_TRUE(frozen.Has(a));
    EXPECT_EQ(frozen.Count(), 2u);
    EXPECT_EQ(world->Filter<Frozen>().End().GetEntitiesCount(), 2);
    frozen.Get(b);
    frozen.Del(a);
    EXPECT_FALSE(frozen.Has(a));
    // Frozen was the only component of a, so removing the tag deletes the entity just as removing
    // a component with data does.
    EXPECT_FALSE(world->IsEntityAlive(a));
    EXPECT_NE(ErrorOf([&] { frozen.Add(b); }).find("already has"), std::string::npos);
}

TEST(EcsPool, MisuseFailsWithTheTypeNamed) {
    auto world = EcsWorld::Create();
    auto& healths = world->GetPool<Health>();
    // The expected texts contain the ids: e is 0, dead is 1, and 5 is never handed out.
    const int e = world->NewEntity();
    const int dead = world->NewEntity();
    healths.Add(e);
    world->DelEntity(dead);
    struct Case {
        const char* What;
        std::function<void()> Call;
        std::string Expected;
    };
    // A dead entity is reported as not alive and not as lacking the component. A negative id
    // throws even from Has, which otherwise answers false for an absent component.
    const Case cases[] = {
        {"add twice", [&] { healths.Add(e); },
         "EcsPool<ecs_test::Health>.Add: entity 0 already has ecs_test::Health"},
        {"get missing", [&] { world->GetPool<Velocity>().Get(e); },
         "EcsPool<ecs_test::Velocity>.Get: entity 0 has no ecs_test::Velocity"},
        {"get dead", [&] { healths.Get(dead); }, "EcsPool<ecs_test::Health>.Get: entity 1 is not alive"},
        {"add dead", [&] { healths.Add(dead); }, "EcsPool<ecs_test::Health>.Add: entity 1 is not alive"},
        {"add never made", [&] { healths.Add(5); }, "EcsPool<ecs_test::Health>.Add: entity 5 is not alive"},
        {"negative id", [&] { healths.Has(-1); }, "EcsPool<ecs_test::Health>.Has: entity -1 is not alive"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.Call), c.Expected) << c.What;
}

// Readers that do not know the component type (dumps) walk the pools by id and reach each
// component's storage through the type-erased side.
TEST(EcsPool, TypeErasedReadersSeeTheTypeAndTheStoredValue) {
    auto world = EcsWorld::Create();
    const int a = world->NewEntity();
    const int b = world->NewEntity();
    world->GetPool<Health>().Add(a).Value = 42;
    world->GetPool<Health>().Add(b).Value = 7;
    // The tag keeps a alive when its Health is removed on the next line. The error expected
    // further down is therefore a missing component and not a dead entity.
    world->GetPool<Frozen>().Add(a);
    world->GetPool<Health>().Del(a);  // b's value moves into a's slot
    const IEcsPool& healths = world->GetPoolById(world->GetPoolId<Health>());
    EXPECT_EQ(healths.GetComponentType(), typeid(Health));
    EXPECT_FALSE(healths.IsTag());
    EXPECT_EQ(healths.GetRaw(b), &world->GetPool<Health>().Get(b));
    EXPECT_EQ(static_cast<const Health*>(healths.GetRaw(b))->Value, 7);
    EXPECT_EQ(ErrorOf([&] { healths.GetRaw(a); }),
              "EcsPool<ecs_test::Health>.Get: entity 0 has no ecs_test::Health");
    const IEcsPool& frozen = world->GetPoolById(world->GetPoolId<Frozen>());
    EXPECT_EQ(frozen.GetComponentType(), typeid(Frozen));
    EXPECT_TRUE(frozen.IsTag());
    // A tag has no data to read, but its owner must still get a pointer that is not null.
    EXPECT_NE(frozen.GetRaw(a), nullptr);
}

TEST(EcsPool, MoreThanSixtyFourComponentTypesKeepMasksAndFilters) {
    auto world = EcsWorld::Create();
    auto& early = world->GetPool<Health>();
    const int before = world->NewEntity();
    early.Add(before);
    EcsFilter& healthy = world->Filter<Health>().End();
    AddNumbered(*world, world->NewEntity(), std::make_integer_sequence<int, 80>{});
    // The 80 numbered types and Health make 81 pools.
    EXPECT_GE(world->GetPoolsCount(), 81);
    const int both = world->NewEntity();
    early.Add(both);
    world->GetPool<Numbered<75>>().Add(both);
    // Entity 1 has Numbered<75> but lacks Health and has the excluded Numbered<2>; entity both has
    // the two included types, so it is the only member.
    EcsFilter& high = world->Filter<Numbered<75>>().Inc<Health>().Exc<Numbered<2>>().End();
    EXPECT_EQ(healthy.GetEntitiesCount(), 2);
    ASSERT_EQ(high.GetEntitiesCount(), 1);
    EXPECT_TRUE(high.Contains(both));
    // Gaining an excluded component must remove the entity from a filter that already exists.
    world->GetPool<Numbered<2>>().Add(both);
    EXPECT_EQ(high.GetEntitiesCount(), 0);
    EXPECT_EQ(world->GetComponentsCount(1), 80);
    // Deleting the entity has to clear all its pools, including that of the last numbered type,
    // and leave the Health of entity 0 in place.
    world->DelEntity(1);
    EXPECT_EQ(world->GetPool<Numbered<79>>().Count(), 0u);
    EXPECT_TRUE(early.Has(before));
}
