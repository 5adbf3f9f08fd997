/*
 * Checks the order in which the loop calls components, from Awake and OnEnable through Start and
 * the three update phases to OnDisable and OnDestroy. Recorders write each call into the trace T,
 * and their On...Do hooks let a test create or destroy objects in the middle of a phase. The tests
 * run single frames and compare T, often cleared first so that it shows one step only. The traces
 * expect exactly one FixedUpdate a frame.
 */
#include "SceneTestSupport.h"

#include "engine/scene/SceneRuntime.h"

using namespace engine;
using namespace engine::test;

namespace {

class LifeOrder : public SceneTest {};

}  // namespace

TEST_F(LifeOrder, SceneObjectGoesThroughEveryStepInOrder) {
    Source->Add("Main", [&](Scene& s) { Rec(GameObject::Create("a", &s), "a"); });
    Loop->Boot("Main");
    EXPECT_TRUE(TraceIs(T, {"a.Awake", "a.OnEnable"}));
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    Recorder* a = GameObject::Find("a")->GetComponent<Recorder>();
    T.clear();
    a->SetEnabled(false);
    Frame();
    a->SetEnabled(true);
    // The disabled frame left no entries, and enabling again does not bring a second Awake or
    // Start.
    EXPECT_TRUE(TraceIs(T, {"a.OnDisable", "a.OnEnable"}));

    // A deferred destroy lets the rest of the frame run, then disables and destroys.
    T.clear();
    a->OnUpdateDo = [](Recorder& r) { Object::Destroy(r.GetGameObject()); };
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifeOrder, AddingToAnActiveObjectWakesAtOnceAndStartsAtTheNextStartPoint) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    Rec(o, "x");
    EXPECT_TRUE(TraceIs(T, {"x.Awake", "x.OnEnable"}));
    Frame();
    EXPECT_TRUE(
        TraceIs(T, {"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));
}

// Awake and OnEnable come at once, while Start waits for the next start point. There is one before
// FixedUpdate and another between FixedUpdate and Update.
TEST_F(LifeOrder, ComponentsMadeDuringAFrameStartBeforeTheirFirstUpdate) {
    struct Case {
        const char* Phase;
        Trace SameFrame;  // what the new component does in the frame it was made
        Trace NextFrame;
    };
    // Made in FixedUpdate, the component starts in the same frame and gets Update, but its first
    // FixedUpdate comes a frame later. Made in Update or LateUpdate it has missed both start
    // points, so it gets no LateUpdate in that frame either.
    const std::vector<Case> cases = {
        {"FixedUpdate",
         {"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"},
         {"n.FixedUpdate", "n.Update", "n.LateUpdate"}},
        {"Update", {"n.Awake", "n.OnEnable"}, {"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}},
        {"LateUpdate", {"n.Awake", "n.OnEnable"}, {"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Phase);
        // Assigning make_unique alone would build the new loop before the old one is gone; the
        // reset makes sure that two never exist together. The fixed step and the scene source are
        // then set up again for the new loop.
        Loop.reset();
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(kFrame);
        // The spawner writes here, so T holds only what the new component does.
        Trace spawnerTrace;
        Source = std::make_shared<CodeSceneSource>();
        SceneManager::AddSource(Source);
        BootEmpty();
        auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>(spawnerTrace, "s");
        // Gets the spawner's own Start out of the way before its hook is set.
        Frame();
        bool made = false;
        // The hook runs every frame, so the flag limits it to one object.
        auto spawn = [&](Recorder&) {
            if (made) return;
            made = true;
            Rec(GameObject::Create("n"), "n");
        };
        // The conditional below yields the chosen hook member itself, not a copy, so the
        // assignment sets it on the spawner.
        const std::string phase = c.Phase;
        (phase == "FixedUpdate" ? spawner->OnFixedDo
         : phase == "Update"    ? spawner->OnUpdateDo
                                : spawner->OnLateUpdateDo) = spawn;
        T.clear();
        Frame();
        EXPECT_TRUE(TraceIs(T, c.SameFrame));
        T.clear();
        Frame();
        EXPECT_TRUE(TraceIs(T, c.NextFrame));
        Loop.reset();  // its shutdown writes into spawnerTrace
    }
}

TEST_F(LifeOrder, DisabledComponentWakesButStartsOnlyOnceEnabled) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    // Disable before adding to the object: Awake runs, OnEnable does not.
    auto made = std::make_unique<Recorder>(T, "d");
    made->SetEnabled(false);
    // Ownership moves to the object; d is a borrowed pointer to the same component.
    auto* d = static_cast<Recorder*>(o->AddComponent(std::move(made)));
    EXPECT_TRUE(TraceIs(T, {"d.Awake"}));
    Frame(2);
    EXPECT_TRUE(TraceIs(T, {"d.Awake"}));
    EXPECT_FALSE(d->HasStarted());
    d->SetEnabled(true);
    Frame();
    EXPECT_TRUE(
        TraceIs(T, {"d.Awake", "d.OnEnable", "d.Start", "d.FixedUpdate", "d.Update", "d.LateUpdate"}));
}

TEST_F(LifeOrder, DisabledBeforeItsStartPointWaitsToStart) {
    BootEmpty();
    Recorder* r = Rec(GameObject::Create("o"), "r");
    r->SetEnabled(false);
    Frame();
    // No Start and no updates: the component was disabled before the frame reached its start
    // point.
    EXPECT_TRUE(TraceIs(T, {"r.Awake", "r.OnEnable", "r.OnDisable"}));
    T.clear();
    r->SetEnabled(true);
    Frame();
    // The second OnEnable comes at once, and the Start that was held back follows in the next
    // frame.
    EXPECT_TRUE(TraceIs(T, {"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifeOrder, OnDestroyOnlyForComponentsThatWoke) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    // Added to an inactive object, so it never wakes and its destruction stays silent.
    Rec(o, "sleeper");
    Object::Destroy(o);
    Frame();
    EXPECT_TRUE(T.empty());

    GameObject* p = GameObject::Create("p");
    Rec(p, "woke");
    Object::DestroyImmediate(p);
    EXPECT_TRUE(TraceIs(T, {"woke.Awake", "woke.OnEnable", "woke.OnDisable", "woke.OnDestroy"}));
}

TEST_F(LifeOrder, DestroyingATreeDisablesAllThenDestroysParentFirst) {
    BootEmpty();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    GameObject* inactiveChild = GameObject::Create("inactive");
    child->GetTransform()->SetParent(parent->GetTransform());
    inactiveChild->GetTransform()->SetParent(parent->GetTransform());
    Rec(parent, "p1");
    Rec(parent, "p2");
    Rec(child, "c");
    Rec(inactiveChild, "i");
    inactiveChild->SetActive(false);
    T.clear();
    Object::DestroyImmediate(parent);
    // The inactive child already had its OnDisable; it still woke, so it gets OnDestroy.
    EXPECT_TRUE(TraceIs(T, {"p1.OnDisable", "p2.OnDisable", "c.OnDisable", "p1.OnDestroy", "p2.OnDestroy",
                            "c.OnDestroy", "i.OnDestroy"}));
}

TEST_F(LifeOrder, DestroyingAComponentLeavesItsObject) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    Recorder* a = Rec(o, "a");
    Rec(o, "b");
    T.clear();
    Object::Destroy(a);
    EXPECT_TRUE(a->IsDestroyPending());
    // The component stays on the object until the end of the frame.
    EXPECT_EQ(o->ComponentCount(), 2u);
    Frame();
    EXPECT_EQ(o->ComponentCount(), 1u);
    EXPECT_EQ(o->GetComponent<Recorder>()->Label, "b");
    // Even with its destruction pending, a still gets its Start and a full frame of updates.
    EXPECT_TRUE(TraceIs(T, {"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                            "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifeOrder, UpdatesRunKeptObjectsFirstThenSceneObjectsInCreationOrder) {
    BootEmpty();
    Recorder* s1 = Rec(GameObject::Create("s1"), "s1");
    Recorder* k1 = Rec(GameObject::Create("k1"), "k1");
    Recorder* s2 = Rec(GameObject::Create("s2"), "s2");
    Recorder* k0 = Rec(GameObject::Create("k0"), "k0");
    // k0 is kept before k1 although it was created after it. The expected k1, k0 shows that kept
    // objects also run in creation order and not in the order of these calls.
    Object::DontDestroyOnLoad(k0);
    Object::DontDestroyOnLoad(k1);
    // Turns off the recorder's own update entries; the update hook set further down then writes
    // the bare label, one entry for each object.
    for (Recorder* r : {s1, k1, s2, k0}) r->OnStartDo = [](Recorder& x) { x.RecordUpdates = false; };
    Frame();
    for (Recorder* r : {s1, k1, s2, k0}) {
        r->RecordUpdates = false;
        r->OnUpdateDo = [this](Recorder& x) { T.push_back(x.Label); };
    }
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"k1", "k0", "s1", "s2"}));
}

TEST_F(LifeOrder, PhasesAComponentDoesNotOverrideCostNothing) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    // Idle overrides none of the three phases counted below, so fifty of them add nothing and each
    // count of 1 is the recorder.
    for (int i = 0; i < 50; ++i) o->AddComponent<Idle>();
    Rec(o, "busy");
    Frame();
    EXPECT_EQ(SceneRuntime::ListedCount(SceneRuntime::kUpdate), 1u);
    EXPECT_EQ(SceneRuntime::ListedCount(SceneRuntime::kFixedUpdate), 1u);
    EXPECT_EQ(SceneRuntime::ListedCount(SceneRuntime::kLateUpdate), 1u);
    // Disabled and inactive components are not listed at all.
    o->SetActive(false);
    EXPECT_EQ(SceneRuntime::ListedCount(SceneRuntime::kUpdate), 0u);
}

TEST_F(LifeOrder, DestroyImmediateOfItselfDuringUpdateIsSafe) {
    BootEmpty();
    Recorder* a = Rec(GameObject::Create("a"), "a");
    Rec(GameObject::Create("b"), "b");
    // The component is destroyed while its own Update is still running. The walk must go on to b
    // without skipping it and must not call a's LateUpdate.
    a->OnUpdateDo = [](Recorder& r) { Object::DestroyImmediate(r.GetGameObject()); };
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "a.OnDisable",
                            "a.OnDestroy", "b.Update", "b.LateUpdate"}));
}
