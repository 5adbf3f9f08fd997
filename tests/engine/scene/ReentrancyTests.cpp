// Changing the scene from inside its own callbacks: lists, walks and listeners stay consistent.
#include "SceneTestSupport.h"

#include "engine/scene/SceneRuntime.h"

using namespace engine;
using namespace engine::test;

namespace {

class Reentrancy : public SceneTest {};

}  // namespace

TEST_F(Reentrancy, ChangingOtherComponentsDuringAnUpdatePass) {
    BootEmpty();
    Recorder* a = Rec(GameObject::Create("a"), "a");
    Recorder* b = Rec(GameObject::Create("b"), "b");
    Recorder* c = Rec(GameObject::Create("c"), "c");
    // Gets the first frame's Start calls and updates out of the way, so that the traces below hold
    // only what the hooks cause.
    Frame();
    for (Recorder* r : {a, b, c}) {
        r->OnFixedDo = nullptr;
        // Turns off the standard update lines; the hook pushes the bare label instead, which keeps
        // the expected traces short.
        r->RecordUpdates = false;
        r->OnUpdateDo = [this](Recorder& x) { T.push_back(x.Label); };
    }
    // a disables c (skipped at once) and re-enables nothing; b destroys itself at once.
    a->OnUpdateDo = [&](Recorder& x) {
        T.push_back(x.Label);
        c->SetEnabled(false);
    };
    b->OnUpdateDo = [this](Recorder& x) {
        T.push_back(x.Label);
        // OnDisable and OnDestroy run inside this call, so their lines follow "b" directly. c is
        // already disabled by then and its turn in the same pass is skipped.
        Object::DestroyImmediate(&x);
    };
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a", "c.OnDisable", "b", "b.OnDisable", "b.OnDestroy"}));
    // Re-enabled during a pass: it joins after the pass (its late update runs this frame).
    a->OnUpdateDo = [&](Recorder& x) {
        T.push_back(x.Label);
        c->SetEnabled(true);
    };
    // With recording back on and the hook gone, a c.Update line would show if c ran too early. Its
    // fixed update is missing in the first frame because a enables it only later, in the update
    // pass.
    c->RecordUpdates = true;
    c->OnUpdateDo = nullptr;
    T.clear();
    Frame();
    EXPECT_TRUE(TraceIs(T, {"a", "c.OnEnable", "c.LateUpdate"}));
    T.clear();
    Frame();
    EXPECT_TRUE(
        TraceIs(T, {"c.FixedUpdate", "a", "c.Update", "c.LateUpdate"}));  // already enabled: no OnEnable
}

TEST_F(Reentrancy, KeepingAnObjectDuringItsUpdateMovesItToTheFront) {
    BootEmpty();
    Recorder* s = Rec(GameObject::Create("s"), "s");
    Recorder* k = Rec(GameObject::Create("k"), "k");
    Frame();
    for (Recorder* r : {s, k}) {
        r->RecordUpdates = false;
        r->OnUpdateDo = [this](Recorder& x) { T.push_back(x.Label); };
    }
    k->OnUpdateDo = [this](Recorder& x) {
        T.push_back(x.Label);
        Object::DontDestroyOnLoad(&x);
    };
    T.clear();
    // In the first frame k moves while the pass is running, yet runs only once. In the second it
    // stands before s, because kept objects come first.
    Frame(2);
    EXPECT_TRUE(TraceIs(T, {"s", "k", "k", "s"}));
}

TEST_F(Reentrancy, AwakeDestroyingALaterRootOfTheLoadingScene) {
    Source->Add("Main", [this](Scene& s) {
        GameObject* first = GameObject::Create("first", &s);
        GameObject* second = GameObject::Create("second", &s);
        // second has not woken when it is destroyed, so the trace has no line for it at all, not
        // even OnDestroy. third must still wake although the list of roots shrank during the walk.
        Rec(first, "first")->OnAwakeDo = [second](Recorder&) { Object::DestroyImmediate(second); };
        Rec(second, "second");
        Rec(GameObject::Create("third", &s), "third");
    });
    Loop->Boot("Main");
    EXPECT_TRUE(TraceIs(T, {"first.Awake", "first.OnEnable", "third.Awake", "third.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 2u);
}

TEST_F(Reentrancy, ComponentAddedInAwakeWakesOnce) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    // Switched off first so that Awake waits for SetActive(true). On an active object Awake would
    // run inside AddComponent, before the hook could be set.
    o->SetActive(false);
    Rec(o, "a")->OnAwakeDo = [this](Recorder& r) { r.GetGameObject()->AddComponent<Recorder>(T, "added"); };
    o->SetActive(true);
    // The new component wakes and is enabled inside a's Awake, before a's own OnEnable. The walk
    // that is waking the object must not wake it a second time.
    EXPECT_TRUE(TraceIs(T, {"a.Awake", "added.Awake", "added.OnEnable", "a.OnEnable"}));
}

TEST_F(Reentrancy, OnDestroyCannotAddComponentsOrReparent) {
    BootEmpty();
    GameObject* o = GameObject::Create("o");
    GameObject* other = GameObject::Create("other");
    // A non-null marker that is never dereferenced. Finding nullptr afterwards proves that the
    // hook ran and that AddComponent returned null.
    Component* added = reinterpret_cast<Component*>(1);
    Rec(o, "o")->OnDestroyDo = [&](Recorder& r) {
        added = r.GetGameObject()->AddComponent<Idle>();
        other->GetTransform()->SetParent(r.GetTransform());
    };
    LogCapture capture;
    Object::DestroyImmediate(o);
    EXPECT_EQ(added, nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error,
                            "GameObject 'o': a component cannot be added while it is being destroyed"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "SetParent: 'other' or its new parent is being destroyed"));
    EXPECT_EQ(other->GetTransform()->Parent(), nullptr);
}

TEST(ListenerListTest, ChangesDuringInvokeAreSafe) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; its real value arrives
    // only when the second listener is added.
    ListenerList<int>::Token second = 0;
    list.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // In the first pass this removes a listener whose turn has not come, so it is not called.
        // The one added next waits for the following pass, leaving two: this one and one "late".
        list.Remove(second);
        list.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = list.Add([&](int) { calls.push_back("second"); });
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    EXPECT_EQ(list.Count(), 2u);
    calls.clear();
    // The token is stale now, so Remove has nothing to do. Another "late" is added, but only the
    // one from the first pass is called, hence a single "late 2".
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    list.Clear();
    calls.clear();
    list.Invoke(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list.Count(), 0u);
}
