/*
 * Checks how an object's own active flag, its parents' activity and a component's enabled flag
 * decide when components wake, enable and disable, and when routines keep running. Recorders made
 * with Rec write labelled events into the shared trace T, which the tests compare after each
 * change. Clearing T between steps leaves only the events the next step causes.
 */
#include "SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class Activity : public SceneTest {};

// Ticks once when started and again after each NextFrame, without end, so only the engine can stop
// it. The trace is held by reference and must outlive the routine; the label is taken by value, so
// the coroutine keeps its own copy across suspensions.
Routine EveryFrame(Trace& trace, std::string label) {
    for (;;) {
        trace.push_back(label + ".tick");
        co_await NextFrame{};
    }
}

}  // namespace

TEST_F(Activity, WakeWaitsUntilTheObjectIsActiveInHierarchy) {
    BootEmpty();
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Rec(child, "c");
    Rec(parent, "p");
    Frame();
    EXPECT_TRUE(T.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    // The parent wakes first although the child got its recorder first: the order follows the
    // hierarchy.
    EXPECT_TRUE(TraceIs(T, {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->ActiveInHierarchy());
    T.clear();
    parent->SetActive(false);
    EXPECT_TRUE(TraceIs(T, {"p.OnDisable", "c.OnDisable"}));
    // Waking happens once; later activations only enable.
    T.clear();
    parent->SetActive(true);
    EXPECT_TRUE(TraceIs(T, {"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Activity, AwakeThatDeactivatesItsObjectPostponesTheRest) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    Recorder* first = Rec(o, "a");
    Rec(o, "b");
    first->OnAwakeDo = [](Recorder& r) { r.GetGameObject()->SetActive(false); };
    o->SetActive(true);
    // Only Awake has run: the object went inactive inside it, so a's OnEnable and all of b wait
    // for the next activation.
    EXPECT_TRUE(TraceIs(T, {"a.Awake"}));
    EXPECT_FALSE(o->ActiveSelf());
    first->OnAwakeDo = nullptr;
    T.clear();
    o->SetActive(true);
    // a has already woken and gets only OnEnable, while b goes through both steps.
    EXPECT_TRUE(TraceIs(T, {"a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(Activity, AwakeThatDeactivatesASiblingPostponesTheSibling) {
    Source->Add("Main", [&](Scene& s) {
        GameObject* a = GameObject::Create("a", &s);
        GameObject* b = GameObject::Create("b", &s);
        // a wakes before b, so b is switched off before its turn comes; c is not held up.
        Rec(a, "a")->OnAwakeDo = [b](Recorder&) { b->SetActive(false); };
        Rec(b, "b");
        Rec(GameObject::Create("c", &s), "c");
    });
    Loop->Boot("Main");
    EXPECT_TRUE(TraceIs(T, {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}));
    T.clear();
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    // Find does not return inactive objects, so b has to be reached through the scene's roots.
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->Name() == "b") root->SetActive(true);
    EXPECT_TRUE(TraceIs(T, {"b.Awake", "b.OnEnable"}));
}

TEST_F(Activity, ReparentingUnderAnInactiveParentDisables) {
    BootEmpty();
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* o = GameObject::Create("o");
    Rec(o, "o");
    T.clear();
    // The object's own active flag is untouched; only the new parent's state changes its activity
    // in the hierarchy.
    o->GetTransform()->SetParent(off->GetTransform());
    EXPECT_TRUE(TraceIs(T, {"o.OnDisable"}));
    T.clear();
    o->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(TraceIs(T, {"o.OnEnable"}));
}

TEST_F(Activity, RoutinesStopWhenTheObjectGoesInactiveNotWhenDisabled) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    auto* idle = o->AddComponent<Idle>();
    idle->StartRoutine(EveryFrame(T, "r"));
    // The routine runs up to its first co_await inside StartRoutine, before any frame.
    EXPECT_TRUE(TraceIs(T, {"r.tick"}));
    Frame();
    idle->SetEnabled(false);
    Frame();
    EXPECT_TRUE(TraceIs(T, {"r.tick", "r.tick", "r.tick"}));
    o->SetActive(false);
    Frame(2);
    o->SetActive(true);
    Frame();
    // Deactivation ended the routine for good: activating the object again does not resume it, so
    // the count stays at 3.
    EXPECT_EQ(T.size(), 3u);

    // Starting one on an inactive object is refused.
    o->SetActive(false);
    LogCapture capture;
    RoutineHandle h = idle->StartRoutine(EveryFrame(T, "late"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(
        capture.Has(LogLevel::Error, "Idle on 'o': a routine cannot start while the object is inactive"));
    EXPECT_EQ(T.size(), 3u);
}

TEST_F(Activity, RoutinesStopWhenTheirComponentIsDestroyed) {
    BootEmpty();
    auto* idle = GameObject::Create("o")->AddComponent<Idle>();
    RoutineHandle h = idle->StartRoutine(EveryFrame(T, "r"));
    Object::DestroyImmediate(idle);
    EXPECT_FALSE(h.IsRunning());
    Frame();
    EXPECT_EQ(T.size(), 1u);
}
