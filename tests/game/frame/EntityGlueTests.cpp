/*
 * Checks how entities and scene objects live and die together: registration ties a component to an
 * entity, SetParent links entities, and Destroy takes a whole family down with its objects. Make
 * supplies most entities, each with a scene object and a Marker, and the tests then read the pools
 * of the shared World to see which tags and references are left. Entities go at once but their
 * objects only at the end of the frame, so a frame must run before an object is checked. Timers,
 * packed references and requests to a world are covered as well.
 */
#include "EntityGlueTestSupport.h"
#include "game/frame/ecs/AnimatorComponent.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using game::test::EntityGlue;
using game::test::Marker;
using game::test::OtherMarker;

// The flag decides only about the object of the entity Destroy is called on: with false the root
// object outlives its entity. Objects of descendants go either way.
TEST_F(EntityGlue, DestroyingThreeGenerationsDeletesAllAndAlwaysTheChildrensObjects) {
    for (bool destroyFirst : {true, false}) {
        ObjRef<GameObject> rootObj, childObj, grandObj;
        const int root = Make("root", &rootObj);
        const int child = Make("child", &childObj);
        const int grand = Make("grand", &grandObj);
        EcsFactory::SetParent(child, root, *World);
        EcsFactory::SetParent(grand, child, *World);

        std::unordered_set<int> destroyed;
        EcsFactory::Destroy(root, *World, destroyed, destroyFirst);
        EXPECT_EQ(destroyed, (std::unordered_set<int>{root, child, grand})) << destroyFirst;
        for (int e : {root, child, grand}) EXPECT_FALSE(World->IsEntityAlive(e));
        Frame();  // scene objects go at the end of the frame
        EXPECT_EQ(static_cast<bool>(rootObj), !destroyFirst);
        EXPECT_FALSE(childObj);
        EXPECT_FALSE(grandObj);
        // The surviving root object has no entity left to clean it up, so it is removed by hand
        // before the next round.
        if (rootObj) Object::DestroyImmediate(rootObj.Get());
        EXPECT_EQ(World->GetAliveCount(), 0);
    }
}

// The parent's HasChild tag must follow the real children: it stays while b lives and goes with b.
// CheckHasChild must not be left behind after either call.
TEST_F(EntityGlue, DestroyingChildrenOneByOneKeepsThenDropsHasChild) {
    const int parent = Make("parent");
    const int a = Make("a");
    const int b = Make("b");
    EcsFactory::SetParent(a, parent, *World);
    EcsFactory::SetParent(b, parent, *World);
    auto& hasChild = World->GetPool<HasChild>();
    auto& check = World->GetPool<CheckHasChild>();

    // Both calls share the set, so the second runs with a already listed and must still delete b.
    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(a, *World, destroyed, true);
    EXPECT_TRUE(hasChild.Has(parent));
    EXPECT_FALSE(check.Has(parent));
    EcsFactory::Destroy(b, *World, destroyed, true);
    EXPECT_FALSE(hasChild.Has(parent));
    EXPECT_FALSE(check.Has(parent));
    EXPECT_TRUE(World->IsEntityAlive(parent));
}

// When the parent is handled first, the child dies with it and its own request then points at a
// dead entity. That request must be passed over without an error or a second deletion.
TEST_F(EntityGlue, TwoDestroyRequestsParentAndChildEachDeletedOnceInEitherOrder) {
    for (bool childFirst : {false, true}) {
        const int parent = Make("parent");
        const int child = Make("child");
        EcsFactory::SetParent(child, parent, *World);
        auto systems = std::make_unique<EcsSystems>(World);
        // DelHere comes after the system, so the requests are still there when it runs and are
        // cleared in the same pass.
        systems->Add<GameObjectDestroySystem>().DelHere<GameObjectDestroy>().Init();
        auto& tags = World->GetPool<GameObjectDestroy>();
        // The order of adding sets which request the system meets first.
        tags.Add(childFirst ? child : parent);
        tags.Add(childFirst ? parent : child);
        LogCapture log;
        systems->Run();
        EXPECT_FALSE(World->IsEntityAlive(parent));
        EXPECT_FALSE(World->IsEntityAlive(child));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_EQ(World->GetAliveCount(), 0);
        systems->Destroy();
    }
}

TEST_F(EntityGlue, MissingParentIsLoggedAndDestructionGoesOn) {
    const int parent = Make("parent");
    const int child = Make("child");
    EcsFactory::SetParent(child, parent, *World);
    // Deleting the entity directly goes around EcsFactory, so the child keeps a Parent that refers
    // to a dead entity.
    World->DelEntity(parent);
    LogCapture log;
    EcsFactory::Unparent(child, *World);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Unparent:Entity has missing parent! EntityId = " + std::to_string(child)));
    // Unparent gives up after logging and leaves the component in place, which is why Destroy runs
    // into the same missing parent and logs its own line.
    EXPECT_TRUE(World->GetPool<Parent>().Has(child));
    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(child, *World, destroyed, true);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "DestroyRecurcive: Entity has missing parent! EntityId = " + std::to_string(child)));
    EXPECT_FALSE(World->IsEntityAlive(child));
}

TEST_F(EntityGlue, UnparentRemovesHasChildWithTheLastChild) {
    const int parent = Make("parent");
    const int a = Make("a");
    const int b = Make("b");
    EcsFactory::SetParent(a, parent, *World);
    EcsFactory::SetParent(b, parent, *World);
    EcsFactory::Unparent(a, *World);
    EXPECT_TRUE(World->GetPool<HasChild>().Has(parent));
    EXPECT_TRUE(EcsFactory::HasAnyChild(parent, *World));
    EcsFactory::Unparent(b, *World);
    EXPECT_FALSE(World->GetPool<HasChild>().Has(parent));
    EXPECT_FALSE(EcsFactory::HasAnyChild(parent, *World));
    EcsFactory::Unparent(b, *World);  // without Parent: nothing
}

// A packed entity stays valid only for the life it was packed in, and the check must also survive
// a destroyed or freed world, an empty pointer and a packed entity held through a pointer.
TEST_F(EntityGlue, IsValidAfterReuseAndAfterWorldDestruction) {
    const int e = World->NewEntity();
    World->GetPool<Timer>().Add(e);
    auto packed = World->PackEntityWithWorld(e);
    EXPECT_TRUE(EcsFactory::IsValid(packed));
    EXPECT_TRUE(EcsFactory::Has<Timer>(packed));
    EXPECT_FALSE(EcsFactory::Has<TimerDone>(packed));
    World->DelEntity(e);
    const int reused = World->NewEntity();
    // The new entity gets the same number and the same component, so only the generation can tell
    // that the old reference is stale.
    World->GetPool<Timer>().Add(reused);
    ASSERT_EQ(reused, e);
    EXPECT_FALSE(EcsFactory::IsValid(packed));
    EXPECT_FALSE(EcsFactory::Has<Timer>(packed));

    auto fresh = World->PackEntityWithWorld(reused);
    // The world is destroyed while the pointer still holds its memory; the reset below then frees
    // it, so both states are checked.
    World->Destroy();
    EXPECT_FALSE(EcsFactory::IsValid(fresh));
    World.reset();  // freed: still safe
    EXPECT_FALSE(EcsFactory::IsValid(fresh));
    EXPECT_FALSE(EcsFactory::IsValid(std::shared_ptr<CustomPackedEntityWithWorld>()));
    EXPECT_FALSE(EcsFactory::IsValid(std::make_shared<CustomPackedEntityWithWorld>(fresh)));
    World = EcsWorld::Create();
}

// The list accepts duplicates, and Remove takes out one entry per call, so a is still contained
// after the first. Once the entity is dead its entry matches nothing and stays in the list.
TEST_F(EntityGlue, PackedListMatchesOnlyLiveEntriesAndRemovesTheLaterOne) {
    ListEcsPackedEntityWithWorld list;
    const int a = World->NewEntity();
    World->GetPool<Timer>().Add(a);
    list.Add(a, *World);
    list.Add(a, *World);
    list.Remove(a);
    ASSERT_EQ(list.Entities.size(), 1u);
    EXPECT_TRUE(list.Contains(a));
    World->DelEntity(a);
    EXPECT_FALSE(list.Contains(a));
    list.Remove(a);  // a dead entry is not removed
    EXPECT_EQ(list.Entities.size(), 1u);
}

// Each round builds its own world and systems, so no finished timer carries over. A value of 0 is
// done in the first run, not before it.
TEST_F(EntityGlue, TimerIsDoneInTheFrameTheSumReachesItsValue) {
    struct Case {
        float Value;
        float Scale;
        int FramesUntilDone;  // -1: never within 200 frames
    };
    // 0.125 s = 8 frames of 1/64 s; at half scale 16; at scale 0 never.
    for (Case c : {Case{0.125f, 1.0f, 8}, Case{0.125f, 0.5f, 16}, Case{0.125f, 0.0f, -1}, Case{0.0f, 1.0f, 1}}) {
        auto world = EcsWorld::Create();
        EcsSystems systems(world);
        systems.Add<TimerSystem>().Init();
        const int e = world->NewEntity();
        world->GetPool<Timer>().Add(e).value = c.Value;
        ManualClock clock;
        Time::SetTimeScale(c.Scale);
        int frame = 0;
        // The limit ends the round at scale 0, where the timer never advances.
        while (frame < 200 && !world->GetPool<TimerDone>().Has(e)) {
            // The clock moves before the systems run, so each run sees its own frame's time. Eight
            // steps of 1/64 add up to exactly 0.125, with no rounding that could cost a ninth
            // frame.
            clock.Step(1.0f / 64);
            systems.Run();
            ++frame;
        }
        if (c.FramesUntilDone < 0) {
            EXPECT_FALSE(world->GetPool<TimerDone>().Has(e));
        } else {
            EXPECT_EQ(frame, c.FramesUntilDone) << c.Value << " at " << c.Scale;
            EXPECT_EQ(world->GetPool<Timer>().Get(e).value, 0.0f);
        }
        Time::SetTimeScale(1.0f);
        systems.Destroy();
    }
}

// A component added later looks up the entity its object already has instead of making a new one.
// Only the newcomer is initialised.
TEST_F(EntityGlue, RegisteringThroughAComponentJoinsTheRegisteredEntity) {
    GameObject* go = GameObject::Create("obj");
    Marker* first = go->AddComponent<Marker>();
    EcsFactory::RegisterInEcs(first, *World);
    const int entity = first->EcsEntity();
    OtherMarker* later = go->AddComponent<OtherMarker>();
    EcsFactory::RegisterInEcs(later, *World);
    EXPECT_EQ(later->EcsEntity(), entity);
    EXPECT_EQ(first->InitCount, 1);  // registered ones are left alone
    EXPECT_EQ(World->GetPool<RefComponent<OtherMarker>>().Get(entity).Value.Get(), later);
    EXPECT_EQ(World->GetPool<GameObjectComponent>().Get(entity).Value.Get(), go);

    // Registering the object itself re-registers every component on the given entity.
    const int other = World->NewEntity();
    // The entity is given explicitly, so even the component that already had one moves over and is
    // initialised a second time.
    EcsFactory::RegisterInEcs(go, *World, other);
    EXPECT_EQ(first->EcsEntity(), other);
    EXPECT_EQ(first->InitCount, 2);
}

TEST_F(EntityGlue, FirstOnAnEmptyFilterFailsLoudly) {
    auto& filter = World->Filter<RefComponent<Marker>>().End();
    auto& pool = World->GetPool<RefComponent<Marker>>();
    EXPECT_FALSE(EcsFactory::HasAny(filter));
    // Caught by hand and not with EXPECT_THROW, because the message is part of what is checked.
    try {
        EcsFactory::First(filter, pool);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No element satisfies the given condition.");
    }
    Make("one");
    // The filter was built while no entity matched; it follows later changes and does not have to
    // be built again.
    EXPECT_TRUE(EcsFactory::HasAny(filter));
    EXPECT_NE(EcsFactory::First(filter, pool).Value.Get(), nullptr);
}

// A damage request goes into the world passed in and refers to its target by a packed reference.
// The effect request takes no world and finds it through Facade::SharedData, so it fails until
// that is set.
TEST_F(EntityGlue, RequestsLandInTheirWorlds) {
    const int target = Make("target");
    EcsFactory::CreateDamageComponent(target, *World, 12.5f, DamageReason::Projectile);
    auto& damage = World->Filter<DamageComponent>().End();
    ASSERT_EQ(damage.GetEntitiesCount(), 1);
    for (int e : damage) {
        const DamageComponent& d = World->GetPool<DamageComponent>().Get(e);
        EXPECT_EQ(d.To.Id, target);
        EXPECT_TRUE(EcsFactory::IsValid(d.To));
        EXPECT_EQ(d.Value, 12.5f);
        EXPECT_EQ(d.Reason, DamageReason::Projectile);
    }

    // Without a running scene world the effect request is refused with one error line.
    LogCapture log;
    EcsFactory::CreateSpawnEffect(SpawnEffectData{}, {1, 2, 3}, Quat::Identity());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    auto shared = std::make_shared<LobbySharedData>();
    shared->World = World;
    Facade::SharedData = shared;
    EcsFactory::CreateSpawnEffect(SpawnEffectData{}, {1, 2, 3}, Quat::Identity(), nullptr, 0);
    EXPECT_EQ(World->Filter<SpawnEffect>().End().GetEntitiesCount(), 1);
}

// The first check fails with one object alone. Adding a child with an Animator is enough to pass,
// and registration then finds that same controller, so the child has to be attached before
// RegisterInEcs.
TEST_F(EntityGlue, AnimatorComponentFindsTheControllerOnActiveChildren) {
    GameObject* body = GameObject::Create("body");
    auto* component = body->AddComponent<AnimatorComponent>();
    LogCapture log;
    EXPECT_FALSE(component->Validate("Units/Zombie", IValidate::Mode::Prefab));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Units/Zombie missing Animator"));
    GameObject* rig = GameObject::Create("rig");
    rig->GetTransform()->SetParent(body->GetTransform());
    auto* animator = rig->AddComponent<Animator>();
    EXPECT_TRUE(component->Validate("Units/Zombie", IValidate::Mode::Prefab));
    EcsFactory::RegisterInEcs(body, *World);
    EXPECT_EQ(component->Animator(), animator);
    EXPECT_EQ(World->GetPool<RefComponent<AnimatorComponent>>().Get(component->EcsEntity()).Value.Get(), component);
}
