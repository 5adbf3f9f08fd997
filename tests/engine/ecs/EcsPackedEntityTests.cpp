/*
 * Checks that entity handles, both the bare kind and the kind that also refers to its world, lead
 * back to an entity only while that same entity lives. A handle holds an id and a generation, so
 * an old handle does not match a new entity that got the same id. The tests pack a handle, end the
 * entity or its world in several ways, and then require Unpack to return false. They also cover
 * equality and handles packed from ids that are not alive.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ecs_test;

TEST(EcsPackedEntity, UnpacksOnlyWhileTheSameEntityLives) {
    auto world = EcsWorld::Create();
    const int e = world->NewEntity();
    const EcsPackedEntity packed = world->PackEntity(e);
    int out = -1;
    ASSERT_TRUE(packed.Unpack(*world, out));
    EXPECT_EQ(out, e);

    world->DelEntity(e);
    EXPECT_FALSE(packed.Unpack(*world, out));
    ASSERT_EQ(world->NewEntity(), e);  // same slot, new generation
    EXPECT_FALSE(packed.Unpack(*world, out));
    // A handle packed now does unpack for the same id, so the failure just above comes from the
    // old generation and not from the slot.
    EXPECT_TRUE(world->PackEntity(e).Unpack(*world, out));
    EXPECT_FALSE(packed == world->PackEntity(e));

    EXPECT_FALSE(EcsPackedEntity{}.Unpack(*world, out)) << "a default handle names no entity";
    // Id 99 was never handed out in this world. The generation is not 0, so the id alone has to
    // make this fail.
    EXPECT_FALSE((EcsPackedEntity{99, 1}.Unpack(*world, out)));
    world->Destroy();
    EXPECT_FALSE(packed.Unpack(*world, out));
}

TEST(EcsPackedEntityWithWorld, FailsSafelyAfterDeletionReuseDestroyAndFree) {
    enum class Ending { DeleteEntity, ReuseSlot, DestroyWorld, FreeWorld, DestroyAndFreeWorld };
    for (Ending ending : {Ending::DeleteEntity, Ending::ReuseSlot, Ending::DestroyWorld, Ending::FreeWorld,
                          Ending::DestroyAndFreeWorld}) {
        auto world = EcsWorld::Create();
        world->NewEntity();
        const int e = world->NewEntity();
        world->GetPool<Health>().Add(e);
        const EcsPackedEntityWithWorld packed = world->PackEntityWithWorld(e);
        std::shared_ptr<EcsWorld> unpackedWorld;
        int out = -1;
        ASSERT_TRUE(packed.Unpack(unpackedWorld, out));
        EXPECT_EQ(unpackedWorld, world);
        EXPECT_EQ(out, e);
        // Unpack filled in a second owning pointer. Unless it is released, world.reset() in the
        // FreeWorld case would leave the world in existence and the handle would still unpack.
        unpackedWorld.reset();

        switch (ending) {
            case Ending::DeleteEntity:
                world->DelEntity(e);
                break;
            case Ending::ReuseSlot:
                world->DelEntity(e);
                ASSERT_EQ(world->NewEntity(), e);
                break;
            case Ending::DestroyWorld:
                world->Destroy();
                break;
            case Ending::FreeWorld:
                world.reset();
                break;
            case Ending::DestroyAndFreeWorld:
                world->Destroy();
                world.reset();
                break;
        }
        unpackedWorld = EcsWorld::Create();  // must be reset by a failed unpack
        EXPECT_FALSE(packed.Unpack(unpackedWorld, out)) << static_cast<int>(ending);
        EXPECT_EQ(unpackedWorld, nullptr) << static_cast<int>(ending);
    }
}

TEST(EcsPackedEntityWithWorld, EqualityNeedsSameIdGenerationAndWorld) {
    auto first = EcsWorld::Create();
    auto second = EcsWorld::Create();
    const int a = first->NewEntity();
    const int b = second->NewEntity();
    // With equal ids, the comparison between the two worlds tests more than a difference in id.
    ASSERT_EQ(a, b);
    EXPECT_EQ(first->PackEntityWithWorld(a), first->PackEntityWithWorld(a));
    EXPECT_FALSE(first->PackEntityWithWorld(a) == second->PackEntityWithWorld(b));
    const auto before = first->PackEntityWithWorld(a);
    first->DelEntity(a);
    // The new entity reuses id a with a later generation, so before and the new handle differ
    // although id and world are the same.
    first->NewEntity();
    EXPECT_FALSE(before == first->PackEntityWithWorld(a));
    // Comparing handles of a freed world is still safe.
    auto stale = first->PackEntityWithWorld(a);
    first.reset();
    EXPECT_EQ(stale, stale);
    EXPECT_FALSE(stale == second->PackEntityWithWorld(b));
}

TEST(EcsPackedEntity, ADeadIdPacksToAHandleThatNeverUnpacks) {
    enum class Dead { Deleted, NeverAllocated, Negative, WorldDestroyed };
    struct Case {
        const char* Name;
        Dead How;
        int Id;
    };
    const Case cases[] = {
        {"deleted", Dead::Deleted, 1},
        {"never allocated", Dead::NeverAllocated, 7},
        {"negative", Dead::Negative, -1},
        {"destroyed world", Dead::WorldDestroyed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto world = EcsWorld::Create();
        world->NewEntity();
        // The world now has ids 0 and 1. Id 1 is therefore a real entity until the case ends it,
        // while 7 lies past the last slot.
        world->GetPool<Health>().Add(world->NewEntity());
        if (c.How == Dead::Deleted) world->DelEntity(c.Id);
        if (c.How == Dead::WorldDestroyed) world->Destroy();

        EcsPackedEntity packed;
        EcsPackedEntityWithWorld withWorld;
        ASSERT_NO_THROW(packed = world->PackEntity(c.Id));
        ASSERT_NO_THROW(withWorld = world->PackEntityWithWorld(c.Id));
        EXPECT_EQ(packed.Id, c.Id);
        // Packing a dead id does not throw: the handle keeps the id as given, even -1, and gets
        // generation 0, as a default handle has.
        EXPECT_EQ(packed.Gen, 0);
        EXPECT_EQ(withWorld.Gen, 0);
        // Destroy does not free the object while the test holds its pointer, so the handle can
        // still reach the world in that case too.
        EXPECT_EQ(withWorld.World.lock(), world);

        int out = -1;
        std::shared_ptr<EcsWorld> unpackedWorld;
        EXPECT_FALSE(packed.Unpack(*world, out));
        EXPECT_FALSE(withWorld.Unpack(unpackedWorld, out));
        if (!world->IsAlive()) continue;
        // Whatever takes the slot later is a different entity for the old handle.
        while (world->GetEntitiesCount() <= c.Id) world->NewEntity();
        if (c.How == Dead::Deleted) {
            ASSERT_EQ(world->NewEntity(), c.Id);
        }
        // A negative id can never be taken by an entity, so only the other cases compare the old
        // handle with a new one.
        if (c.Id >= 0) {
            ASSERT_TRUE(world->IsEntityAlive(c.Id));
            EXPECT_FALSE(packed == world->PackEntity(c.Id));
        }
        EXPECT_FALSE(packed.Unpack(*world, out));
        EXPECT_FALSE(withWorld.Unpack(unpackedWorld, out));
    }
}
