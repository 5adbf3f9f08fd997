/*
 * Drives EcsSystems through its whole life with small probe systems that write to a journal or a
 * vector owned by the test, then compares the record with the expected one. The probes hold
 * references, so a test declares its journal or vector before the system set that uses it. In the
 * damage test the data passes through the world: one system adds components, and a counter on
 * either side of a DelHere step shows where the removal happens. The remaining tests check shared
 * data, injected objects, access to the world, and the errors raised when Add, Init, Run and
 * Destroy are called out of turn.
 */
#include "EcsTestComponents.h"
#include "engine/ecs/EcsSystems.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace engine;
using namespace ecs_test;

namespace {

using Journal = std::vector<std::string>;

// Implements every step and writes each call to the journal.
class EverySteps final : public IEcsPreInitSystem,
                         public IEcsInitSystem,
                         public IEcsRunSystem,
                         public IEcsDestroySystem,
                         public IEcsPostDestroySystem {
public:
    // The journal is held by reference and has to outlive the system; the name tells two instances
    // apart in the record.
    EverySteps(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void PreInit(EcsSystems&) override { _journal.push_back("PreInit " + _name); }
    void Init(EcsSystems&) override { _journal.push_back("Init " + _name); }
    void Run(EcsSystems&) override { _journal.push_back("Run " + _name); }
    void Destroy(EcsSystems&) override { _journal.push_back("Destroy " + _name); }
    void PostDestroy(EcsSystems&) override { _journal.push_back("PostDestroy " + _name); }

private:
    Journal& _journal;
    std::string _name;
};

class RunOnly final : public IEcsRunSystem {
public:
    explicit RunOnly(Journal& journal) : _journal(journal) {}
    void Run(EcsSystems&) override { _journal.push_back("Run RunOnly"); }

private:
    Journal& _journal;
};

class InitAndDestroy final : public IEcsInitSystem, public IEcsDestroySystem {
public:
    explicit InitAndDestroy(Journal& journal) : _journal(journal) {}
    void Init(EcsSystems&) override { _journal.push_back("Init InitAndDestroy"); }
    void Destroy(EcsSystems&) override { _journal.push_back("Destroy InitAndDestroy"); }

private:
    Journal& _journal;
};

struct Damage {
    int Amount = 0;
};

// Gives every Health entity a Damage; a later DelHere<Damage> clears them.
class DealDamage final : public IEcsInitSystem, public IEcsRunSystem {
public:
    // The filter and the pool are looked up once and kept as pointers for Run. Both are null until
    // then, so Run depends on Init having come first.
    void Init(EcsSystems& systems) override {
        _healthy = &systems.GetWorld().Filter<Health>().End();
        _damage = &systems.GetWorld().GetPool<Damage>();
    }
    void Run(EcsSystems&) override {
        // The loop adds to the Damage pool while it walks a Health filter, so the set being walked
        // does not change under it.
        for (int e : *_healthy) _damage->Add(e).Amount = 5;
        // A damage-only entity, to show DelHere deletes entities left empty.
        _damage->Add(_healthy->GetWorld().NewEntity()).Amount = 1;
    }

private:
    EcsFilter* _healthy = nullptr;
    EcsPool<Damage>* _damage = nullptr;
};

// Counts the Damage components it sees each run.
class CountDamage final : public IEcsRunSystem {
public:
    explicit CountDamage(std::vector<size_t>& seen) : _seen(seen) {}
    // The pool is asked for on each run, so this system needs no Init, and the figure is the pool
    // size at its own place in the pipeline.
    void Run(EcsSystems& systems) override { _seen.push_back(systems.GetWorld().GetPool<Damage>().Count()); }

private:
    std::vector<size_t>& _seen;
};

struct GameShared : EcsSharedData {
    int Score = 3;
};
// A sibling of GameShared, used to show that a lookup by another shared type gives null and not a
// wrong cast.
struct OtherShared : EcsSharedData {};

struct Config {
    int Lives = 2;
};
// Adds nothing to Config. With both in one set, a lookup of Config has to give the Config object
// and not this derived one.
struct DerivedConfig : Config {};

}  // namespace

TEST(EcsSystems, StepsRunInTheDocumentedOrder) {
    Journal journal;
    EcsSystems systems(EcsWorld::Create());
    // The two partial systems sit between the full ones, so a step they do not implement shows as
    // a gap in the journal. The last Add takes a ready-made unique_ptr, while the others build the
    // system from their arguments.
    systems.Add<EverySteps>(journal, "A")
        .Add<RunOnly>(journal)
        .Add<InitAndDestroy>(journal)
        .Add(std::make_unique<EverySteps>(journal, "B"));
    systems.Init();
    systems.Run();
    systems.Run();
    systems.Destroy();
    // Each step passes over the whole pipeline before the next begins. Destroy and PostDestroy go
    // in the order of adding, not in reverse. With two Run calls that makes 2 + 3 + 3 + 3 + 3 + 2
    // = 16 entries.
    const Journal expected = {
        "PreInit A",     "PreInit B",  //
        "Init A",        "Init InitAndDestroy",
        "Init B",  //
        "Run A",         "Run RunOnly",
        "Run B",  //
        "Run A",         "Run RunOnly",
        "Run B",  //
        "Destroy A",     "Destroy InitAndDestroy",
        "Destroy B",  //
        "PostDestroy A", "PostDestroy B",
    };
    EXPECT_EQ(journal, expected);
}

TEST(EcsSystems, AllSystemsListThePipelineByType) {
    Journal journal;
    std::vector<size_t> seen;
    EcsSystems systems(EcsWorld::Create());
    systems.Add<DealDamage>()
        .Add<CountDamage>(seen)
        .DelHere<Damage>()
        .Add<RunOnly>(journal)
        .DelHere<Frozen>();
    // A DelHere takes a row of its own, so three Add calls and two DelHere calls give five rows.
    // The list is filled by adding alone; Init is not needed for it.
    const std::vector<const std::type_info*> expected = {&typeid(DealDamage), &typeid(CountDamage),
                                                         &typeid(EcsDelHereSystem<Damage>), &typeid(RunOnly),
                                                         &typeid(EcsDelHereSystem<Frozen>)};
    // This must stop the test on a mismatch, because the loop below indexes the list by the
    // expected size.
    ASSERT_EQ(systems.GetAllSystems().size(), expected.size());
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(typeid(*systems.GetAllSystems()[row]), *expected[row]) << "row " << row;
}

TEST(EcsSystems, DelHereRemovesTheTypeAtItsPlaceInThePipeline) {
    auto world = EcsWorld::Create();
    auto& healths = world->GetPool<Health>();
    for (int i = 0; i < 3; ++i) healths.Add(world->NewEntity());
    std::vector<size_t> before, after;
    EcsSystems systems(world);
    systems.Add<DealDamage>().Add<CountDamage>(before).DelHere<Damage>().Add<CountDamage>(after);
    systems.Init();
    systems.Run();
    systems.Run();
    // Three Health entities and one damage-only entity give 4 components in front of DelHere and 0
    // behind it. The second run counts 4 again because nothing is carried over from the first.
    EXPECT_EQ(before, (std::vector<size_t>{4, 4}));
    EXPECT_EQ(after, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(world->GetAliveCount(), 3) << "damage-only entities were deleted with their last component";
    EXPECT_EQ(healths.Count(), 3u);
}

TEST(EcsSystems, SharedDataIsReadBackByType) {
    auto shared = std::make_shared<GameShared>();
    EcsSystems systems(EcsWorld::Create(), shared);
    ASSERT_EQ(systems.GetShared<GameShared>(), shared.get());
    EXPECT_EQ(systems.GetShared<GameShared>()->Score, 3);
    EXPECT_EQ(systems.GetShared<OtherShared>(), nullptr);
    EXPECT_EQ(systems.GetSharedRaw(), shared.get());
    EcsSystems bare(EcsWorld::Create());
    EXPECT_EQ(bare.GetShared<GameShared>(), nullptr);
    EXPECT_EQ(bare.GetSharedRaw(), nullptr);
}

TEST(EcsSystems, InjectedObjectsAreFoundByExactType) {
    Config config;
    auto owned = std::make_shared<DerivedConfig>();
    // A weak_ptr does not keep the object alive, so it can tell whether the set still owns it once
    // `owned` has been moved away.
    std::weak_ptr<DerivedConfig> watch = owned;
    const Health constant{};
    // Held by pointer so that the set can be destroyed before the last check.
    auto systems = std::make_unique<EcsSystems>(EcsWorld::Create());
    systems->Inject(&config).Inject(std::move(owned)).Inject(&constant);
    EXPECT_EQ(systems->GetInjected<Config>(), &config);
    EXPECT_NE(systems->GetInjected<DerivedConfig>(), nullptr);
    EXPECT_EQ(systems->GetInjected<const Health>(), &constant);
    EXPECT_EQ(systems->GetInjected<Health>(), nullptr) << "exact type, constness included";
    EXPECT_EQ(systems->GetInjected<Velocity>(), nullptr);
    EXPECT_FALSE(watch.expired()) << "a shared_ptr injection is kept alive by the set";
    // A type can be injected once: a repeat throws even for the same pointer, and so does null.
    EXPECT_THROW(systems->Inject(&config), EcsError);
    EXPECT_THROW(systems->Inject<Velocity>(nullptr), EcsError);
    systems.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(EcsSystems, WorldIsReachableThroughTheSet) {
    auto world = EcsWorld::Create();
    EcsSystems systems(world);
    EXPECT_EQ(&systems.GetWorld(), world.get());
    EXPECT_EQ(systems.GetWorldPtr(), world);
    EXPECT_THROW(EcsSystems(nullptr), EcsError);
}

TEST(EcsSystems, LifecycleMisuseFailsLoudly) {
    Journal journal;
    EcsSystems systems(EcsWorld::Create());
    systems.Add<RunOnly>(journal);
    EXPECT_THROW(systems.Add(nullptr), EcsError);
    // The text is compared too, because Run throws EcsError both before Init and after Destroy,
    // and the message is what tells the two apart.
    try {
        systems.Run();
        FAIL() << "Run before Init must throw";
    } catch (const EcsError& e) {
        EXPECT_STREQ(e.what(), "EcsSystems.Run: Init has not run");
    }
    EXPECT_THROW(systems.Destroy(), EcsError);
    systems.Init();
    EXPECT_THROW(systems.Init(), EcsError);
    // Init closes the pipeline, so a system added later is refused and never misses its own Init
    // unnoticed.
    EXPECT_THROW(systems.Add<RunOnly>(journal), EcsError);
    systems.Run();
    systems.Destroy();
    try {
        systems.Run();
        FAIL() << "Run after Destroy must throw";
    } catch (const EcsError& e) {
        EXPECT_STREQ(e.what(), "EcsSystems.Run: the system set is destroyed");
    }
    EXPECT_THROW(systems.Destroy(), EcsError);
    // Of the three Run calls, the one between Init and Destroy reached the system; the refused
    // ones left no entry.
    EXPECT_EQ(journal, Journal{"Run RunOnly"});
}
