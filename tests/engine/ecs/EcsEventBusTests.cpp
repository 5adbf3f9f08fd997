/*
 * Tests a bus that stores events as components on entities in a world of its own. A singleton
 * event has at most one body per type and is fetched by type; plain events can be many per type
 * and are walked through a filter. The two kinds are kept apart even for the same type. A clearing
 * system, built from the bus with a list of types and added to an EcsSystems pipeline, removes the
 * listed events on Run, so events must be raised and read before its turn. The last test runs that
 * system after its bus has been destroyed.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsEventBus.h"
#include "engine/ecs/EcsSystems.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ecs_test;

namespace {

struct SpawnPlayerEvent {
    int Slot = 0;
};
struct GameOverEvent {};  // tag event
struct HitEvent {
    int Target = -1;
    float Damage = 0;
};
struct ScoreEvent {
    int Points = 0;
};

}  // namespace

TEST(EcsEventBus, SingletonNewHasGetDestroy) {
    EcsEventBus bus;
    EXPECT_FALSE(bus.HasEventSingleton<SpawnPlayerEvent>());
    EXPECT_EQ(bus.TryGetEventBodySingleton<SpawnPlayerEvent>(), nullptr);
    // Refers to the stored body itself, so the lookups below must return this very address.
    SpawnPlayerEvent& raised = bus.NewEventSingleton<SpawnPlayerEvent>();
    raised.Slot = 2;
    EXPECT_TRUE(bus.HasEventSingleton<SpawnPlayerEvent>());
    EXPECT_EQ(&bus.GetEventBodySingleton<SpawnPlayerEvent>(), &raised);
    EXPECT_EQ(bus.TryGetEventBodySingleton<SpawnPlayerEvent>(), &raised);
    // Raising again returns the existing body unchanged.
    EXPECT_EQ(bus.NewEventSingleton<SpawnPlayerEvent>().Slot, 2);
    // Raising the event twice has made only one entity.
    EXPECT_EQ(bus.GetEventsWorld().GetAliveCount(), 1);
    EXPECT_FALSE(bus.HasEventSingleton<GameOverEvent>()) << "singletons are per type";
    bus.NewEventSingleton<GameOverEvent>();
    EXPECT_TRUE(bus.HasEventSingleton<GameOverEvent>());
    bus.DestroyEventSingleton<SpawnPlayerEvent>();
    bus.DestroyEventSingleton<SpawnPlayerEvent>();  // absent: no-op
    EXPECT_FALSE(bus.HasEventSingleton<SpawnPlayerEvent>());
    EXPECT_TRUE(bus.HasEventSingleton<GameOverEvent>());
    EXPECT_EQ(bus.GetEventsWorld().GetAliveCount(), 1) << "the event's entity went with it";
    // Written out instead of EXPECT_THROW because the message is checked as well. It holds the
    // full type name, so moving the event structs out of the unnamed namespace changes the
    // expected text.
    try {
        bus.GetEventBodySingleton<SpawnPlayerEvent>();
        FAIL() << "expected a throw";
    } catch (const EcsError& e) {
        EXPECT_STREQ(
            e.what(),
            "EcsEventBus.GetEventBodySingleton: no singleton event (anonymous namespace)::SpawnPlayerEvent");
    }
}

TEST(EcsEventBus, PlainEventsAreManyPerTypeAndApartFromSingletons) {
    EcsEventBus bus(2, 2);  // capacities grow as needed
    for (int i = 0; i < 5; ++i) bus.NewEvent<HitEvent>().Target = i;
    // The same type as the plain events: 99 must not turn up in their walk, nor be cleared with
    // them.
    bus.NewEventSingleton<HitEvent>().Target = 99;
    bus.NewEvent<ScoreEvent>().Points = 10;

    EcsPool<HitEvent>* hits = nullptr;
    // The filter yields entity ids, and the pool handed back through the argument turns each id
    // into its event body.
    EcsFilter& filter = bus.GetEventBodies<HitEvent>(hits);
    ASSERT_NE(hits, nullptr);
    std::vector<int> targets;
    for (int e : filter) targets.push_back(hits->Get(e).Target);
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 3, 4}));
    // Asking again gives the same filter, so the reference can be kept and shows later counts.
    EXPECT_EQ(&bus.GetEventBodies<HitEvent>(), &filter);

    int sum = 0;
    bus.ForEachEvent<HitEvent>([&](HitEvent& hit) {
        sum += hit.Target;
        // The new event keeps its default Target of -1, so visiting one would also pull the sum
        // below 10.
        bus.NewEvent<HitEvent>();  // raising during the walk is safe; new ones wait for the next walk
    });
    EXPECT_EQ(sum, 0 + 1 + 2 + 3 + 4);
    // Five from the start and one raised on each of the five visits.
    EXPECT_EQ(filter.GetEntitiesCount(), 10);

    bus.DestroyEvents<HitEvent>();
    EXPECT_EQ(filter.GetEntitiesCount(), 0);
    EXPECT_EQ(bus.GetEventBodySingleton<HitEvent>().Target, 99);
    EXPECT_EQ(bus.GetEventPool<ScoreEvent>().Count(), 1u);
}

TEST(EcsEventBus, DestroyEventsSystemClearsOnlyTheListedTypes) {
    struct Case {
        const char* Name;
        // Takes the bus as an argument because each case makes a fresh one, and a system clears
        // the bus it was built from.
        std::function<EcsDestroyEventsSystem(EcsEventBus&)> Build;
        bool SpawnLeft, GameOverLeft, HitsLeft, ScoresLeft;
    };
    // The last row lists SpawnPlayerEvent as a plain event while only its singleton is raised, so
    // nothing may be cleared.
    const Case cases[] = {
        {"nothing listed", [](EcsEventBus& b) { return b.GetDestroyEventsSystem(); }, true, true, true, true},
        {"one singleton",
         [](EcsEventBus& b) { return b.GetDestroyEventsSystem(4).IncSingleton<SpawnPlayerEvent>(); }, false,
         true, true, true},
        {"singletons and plain",
         [](EcsEventBus& b) {
             return b.GetDestroyEventsSystem()
                 .IncSingleton<GameOverEvent>()
                 .IncReplicant<HitEvent>()
                 .IncSingleton<SpawnPlayerEvent>();
         },
         false, false, false, true},
        {"plain of a singleton type only",
         [](EcsEventBus& b) { return b.GetDestroyEventsSystem().IncReplicant<SpawnPlayerEvent>(); }, true,
         true, true, true},
    };
    for (const Case& c : cases) {
        EcsEventBus bus;
        EcsSystems systems(EcsWorld::Create());
        // Added before any event exists: the system holds types, not particular events.
        systems.Add(c.Build(bus));
        systems.Init();
        // Two frames show that clearing happens on every Run. Events that are not listed pile up,
        // 2 hits a frame making 4 and 1 score a frame making 2, while a singleton stays single.
        for (int frame = 0; frame < 2; ++frame) {
            bus.NewEventSingleton<SpawnPlayerEvent>();
            bus.NewEventSingleton<GameOverEvent>();
            bus.NewEvent<HitEvent>();
            bus.NewEvent<HitEvent>();
            bus.NewEvent<ScoreEvent>();
            systems.Run();
        }
        EXPECT_EQ(bus.HasEventSingleton<SpawnPlayerEvent>(), c.SpawnLeft) << c.Name;
        EXPECT_EQ(bus.HasEventSingleton<GameOverEvent>(), c.GameOverLeft) << c.Name;
        EXPECT_EQ(bus.GetEventBodies<HitEvent>().GetEntitiesCount(), c.HitsLeft ? 4 : 0) << c.Name;
        EXPECT_EQ(bus.GetEventBodies<ScoreEvent>().GetEntitiesCount(), c.ScoresLeft ? 2 : 0) << c.Name;
    }
}

TEST(EcsEventBus, DestroyEventsSystemChainsOnAnLvalueAndSitsInThePipeline) {
    EcsEventBus bus;
    EcsDestroyEventsSystem clear = bus.GetDestroyEventsSystem();
    // The returned value is dropped, so the call has to change clear itself; the count of 2 below
    // proves it.
    clear.IncSingleton<SpawnPlayerEvent>();
    clear.IncReplicant<HitEvent>();
    EXPECT_EQ(clear.GetTypesCount(), 2u);
    EcsSystems systems(EcsWorld::Create());
    // Moved into the pipeline, so clear must not be used from here on.
    systems.Add(std::move(clear)).Add(bus.GetDestroyEventsSystem(16).IncSingleton<GameOverEvent>());
    ASSERT_EQ(systems.GetAllSystems().size(), 2u);
    // typeid of the dereferenced pointer gives the dynamic type, so this shows the system is
    // stored as itself and not inside a wrapper.
    EXPECT_EQ(typeid(*systems.GetAllSystems()[0]), typeid(EcsDestroyEventsSystem));
    systems.Init();
    bus.NewEventSingleton<SpawnPlayerEvent>();
    bus.NewEventSingleton<GameOverEvent>();
    bus.NewEvent<HitEvent>();
    systems.Run();
    EXPECT_FALSE(bus.HasEventSingleton<SpawnPlayerEvent>());
    EXPECT_FALSE(bus.HasEventSingleton<GameOverEvent>());
    EXPECT_EQ(bus.GetEventBodies<HitEvent>().GetEntitiesCount(), 0);
}

TEST(EcsEventBus, DestroyEventsSystemOutlivingItsBusDoesNothing) {
    // First with the bus destroyed but its object still there, then with the object freed too.
    for (bool freeBus : {false, true}) {
        auto bus = std::make_unique<EcsEventBus>();
        bus->NewEventSingleton<SpawnPlayerEvent>();
        EcsSystems systems(EcsWorld::Create());
        systems.Add(bus->GetDestroyEventsSystem().IncSingleton<SpawnPlayerEvent>());
        systems.Init();
        bus->Destroy();
        EXPECT_FALSE(bus->GetEventsWorld().IsAlive());
        // A destroyed bus refuses new events with an error. This has to be checked before the
        // reset below frees the object.
        EXPECT_THROW(bus->NewEventSingleton<SpawnPlayerEvent>(), EcsError);
        if (freeBus) bus.reset();
        systems.Run();  // must neither throw nor touch freed memory
        // The idle system stays in the pipeline.
        EXPECT_EQ(systems.GetAllSystems().size(), 1u);
    }
}
