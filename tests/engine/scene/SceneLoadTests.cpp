/*
 * Drives scene loading and unloading through whole frames and checks what happens when. The
 * fixture registers two scenes, A and B, whose objects write their life steps into the shared
 * trace T; a test boots one, asks for a change, runs a frame and reads the trace. Requests are
 * carried out at the end of the frame, so a check placed before Frame() sees the old state and one
 * after it the new state. Operations report being done separately from having succeeded, which the
 * tests for missing, broken and last scenes rely on. The closing tests cover inert trees and
 * objects created while a scene is still being built.
 */
#include "SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class SceneLoad : public SceneTest {
protected:
    void SetUp() override {
        // Must come first: it creates the loop and the Source that the next lines add to.
        SceneTest::SetUp();
        Source->Add("A", [this](Scene& s) { Rec(GameObject::Create("a", &s), "a"); });
        Source->Add("B", [this](Scene& s) {
            GameObject* b1 = GameObject::Create("b1", &s);
            GameObject* b2 = GameObject::Create("b2", &s);
            // Created after b2 but placed under b1. It therefore wakes and updates between b1 and
            // b2, which shows that the order follows the hierarchy.
            GameObject* child = GameObject::Create("b1child", &s);
            child->GetTransform()->SetParent(b1->GetTransform());
            Rec(b1, "b1");
            Rec(child, "b1child");
            Rec(b2, "b2");
        });
    }
};

// A coroutine that keeps a reference to the trace, so the trace must outlive it; the fixture's T
// does. The operation is passed by shared_ptr, so the coroutine's own copy keeps it alive while
// waiting.
Routine WaitForOperation(Trace& trace, std::shared_ptr<AsyncOperation> op) {
    trace.push_back("waiting");
    co_await op->Wait();
    // The frame number in the text lets a test tell exactly in which frame the wait ended.
    trace.push_back("done@" + std::to_string(Time::FrameCount()));
}

}  // namespace

TEST_F(SceneLoad, ReplacingDestroysTheOldSceneBeforeAnyNewObjectWakes) {
    Loop->Boot("A");
    Frame();
    // Added after the boot, so it reports only the load of B and not that of A.
    SceneManager::SceneLoaded.Add([this](Scene* s, LoadSceneMode mode) {
        T.push_back("loaded:" + s->Name() + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
    });
    T.clear();
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");  // not before the end of the frame
    Frame();
    // A still gets its full last frame. Then it is torn down completely, B wakes root by root, and
    // SceneLoaded comes last, when B's objects are already enabled.
    EXPECT_TRUE(TraceIs(T, {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
                            "b1.Awake", "b1.OnEnable", "b1child.Awake", "b1child.OnEnable", "b2.Awake",
                            "b2.OnEnable", "loaded:B:single"}));
    T.clear();
    Frame();
    // Start is left to the frame after the load, where it runs for all the new objects before
    // their first fixed update.
    EXPECT_TRUE(TraceIs(T, {"b1.Start", "b1child.Start", "b2.Start", "b1.FixedUpdate", "b1child.FixedUpdate",
                            "b2.FixedUpdate", "b1.Update", "b1child.Update", "b2.Update", "b1.LateUpdate",
                            "b1child.LateUpdate", "b2.LateUpdate"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "B");
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
}

TEST_F(SceneLoad, KeptObjectsSurviveALoad) {
    Loop->Boot("A");
    GameObject* keeper = GameObject::Create("keeper");
    Recorder* k = Rec(keeper, "k");
    k->RecordUpdates = false;
    Object::DontDestroyOnLoad(keeper);
    // An ObjRef turns false once its object is destroyed. A raw pointer to "a" could not be tested
    // after the load.
    ObjRef<GameObject> ref(keeper);
    ObjRef<GameObject> a(GameObject::Find("a"));
    EXPECT_TRUE(keeper->GetScene()->IsKeptScene());
    SceneManager::LoadScene("B");
    Frame();
    EXPECT_FALSE(a);
    ASSERT_TRUE(ref);
    // T was not cleared after the boot, so this covers the keeper's whole life so far.
    EXPECT_EQ(std::count(T.begin(), T.end(), "k.OnDestroy"), 0);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    // A child is not kept by itself: one warning, nothing moves.
    LogCapture capture;
    GameObject* b1child = GameObject::Find("b1child");
    Object::DontDestroyOnLoad(b1child);
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "DontDestroyOnLoad only works on root objects; 'b1child' has a parent"));
    EXPECT_EQ(b1child->GetScene()->Name(), "B");
}

TEST_F(SceneLoad, MissingSceneLogsOneLineAndChangesNothing) {
    Loop->Boot("A");
    LogCapture capture;
    SceneManager::LoadScene("Nowhere");
    auto op = SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    Frame();
    // One line for each of the two requests, whether it was plain or async, and A stays loaded and
    // active.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"Scene 'Nowhere' could not be loaded: no such scene",
                                        "Scene 'Nowhere' could not be loaded: no such scene"}));
    // A failed load still finishes, so a routine waiting on it would not hang. Callers have to ask
    // Succeeded() for the outcome.
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(SceneLoad, AdditiveLoadCompletesAnOperationARoutineWaitsOn) {
    Loop->Boot("A");
    Frame();
    auto* waiter = GameObject::Create("waiter")->AddComponent<Idle>();
    // Takes a component here and keeps the object it sits on.
    Object::DontDestroyOnLoad(waiter);
    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    waiter->StartRoutine(WaitForOperation(T, op));
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    T.clear();
    Frame();  // frame 2: the scene is added at its end
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
    EXPECT_EQ(SceneManager::GetSceneAt(1)->Name(), "B");
    EXPECT_TRUE(std::find(T.begin(), T.end(), "b2.Awake") != T.end());
    EXPECT_TRUE(std::find(T.begin(), T.end(), "a.OnDestroy") == T.end());
    // The load completes after frame 2's routine phase has passed, so the waiting routine cannot
    // go on before frame 3.
    EXPECT_TRUE(std::find(T.begin(), T.end(), "done@2") == T.end());
    Frame();
    // The routine phase after the load: after frame 3's updates, before its late updates.
    auto done = std::find(T.begin(), T.end(), "done@3");
    ASSERT_NE(done, T.end());
    // The neighbours pin down the phase: b2 is the last object to update and a the first to
    // late-update. The assertion above guards the iterator before it is dereferenced here.
    EXPECT_EQ(*(done - 1), "b2.Update");
    EXPECT_EQ(*(done + 1), "a.LateUpdate");
}

TEST_F(SceneLoad, UnloadingDestroysTheScenesObjectsButNotTheLastScene) {
    Loop->Boot("A");
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frame();
    Scene* b = SceneManager::GetSceneByName("B");
    ASSERT_NE(b, nullptr);
    // Read now because b must not be used once the scene is unloaded; the handle can still be
    // looked up and then gives nullptr.
    const int handle = b->Handle();
    std::string unloaded;
    SceneManager::SceneUnloaded.Add([&](Scene* s) { unloaded = s->Name(); });
    // Makes the scene about to be unloaded the active one, so the unload has to hand that role
    // back to A.
    SceneManager::SetActiveScene(b);
    auto op = SceneManager::UnloadSceneAsync("B");
    T.clear();
    Frame();
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(unloaded, "B");
    EXPECT_EQ(SceneManager::GetSceneByHandle(handle), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
    EXPECT_TRUE(std::find(T.begin(), T.end(), "b1child.OnDestroy") != T.end());

    LogCapture capture;
    // The refused operation also becomes done, without success, so waiting on it ends.
    auto last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    Frame();
    EXPECT_TRUE(last->IsDone());
    EXPECT_FALSE(last->Succeeded());
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Scene 'A' cannot be unloaded: it is the only loaded scene"));
}

TEST_F(SceneLoad, ListenersAreRemovedByToken) {
    int calls = 0;
    auto token = SceneManager::SceneLoaded.Add([&](Scene*, LoadSceneMode) { ++calls; });
    Loop->Boot("A");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SceneManager::SceneLoaded.Remove(token));
    // A token works once: the second removal reports false and changes nothing.
    EXPECT_FALSE(SceneManager::SceneLoaded.Remove(token));
    SceneManager::LoadScene("B");
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneLoad, BuildListNamesTheBootSceneAndIndexes) {
    SceneManager::SetBuildScenes({"B", "A"});
    // Without a name, Boot takes entry 0 of the build list, which is B. Index 1 below is then A.
    Loop->Boot();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "B");
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 0);
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
    LogCapture capture;
    // The list has two entries, so valid indexes are 0 and 1. The error is logged by the call
    // itself, without waiting for a frame.
    SceneManager::LoadScene(5);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Scene #5 could not be loaded: the build list has 2 scenes"));
}

TEST_F(SceneLoad, ObjectsMadeDuringTheLoadAreInTheNewScene) {
    // Builds nothing, so the single root counted at the end can only be the object made by the
    // listener.
    Source->Add("C", [](Scene&) {});
    Loop->Boot("A");
    GameObject* made = nullptr;
    // By the time this runs the new scene is already active, so an object created without naming a
    // scene lands in C and not in A.
    SceneManager::SceneLoaded.Add([&](Scene*, LoadSceneMode) { made = GameObject::Create("made"); });
    SceneManager::LoadScene("C");
    Frame();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetScene()->Name(), "C");
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 1u);
}

TEST_F(SceneLoad, AFailedBuildLeavesAnEmptyScene) {
    // Claims only the name "Broken", so A still comes from the fixture's source. Build leaves one
    // object behind before failing, to show that partial work is thrown away.
    struct Broken : ISceneSource {
        bool Has(std::string_view name) const override { return name == "Broken"; }
        bool Build(std::string_view, Scene& into) override {
            GameObject::Create("half", &into);
            return false;
        }
    };
    SceneManager::AddSource(std::make_shared<Broken>());
    Loop->Boot("A");
    auto op = SceneManager::LoadSceneAsync("Broken");
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    // A is replaced even though the build failed. The new scene becomes active, but "half" is gone
    // from it.
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Broken");
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0u);
}

TEST_F(SceneLoad, InertTreesWakeOnlyWhenActivatedIntoAScene) {
    Loop->Boot("A");
    GameObject* root = GameObject::CreateInert("tpl");
    GameObject* child = GameObject::CreateInert("tplChild");
    child->GetTransform()->SetParent(root->GetTransform());
    Rec(root, "r");
    Rec(child, "c");
    Frame(2);
    // Counts trace lines from labels "r" and "c". The scene's own object is labelled "a", so its
    // lines do not disturb the count.
    EXPECT_EQ(
        std::count_if(T.begin(), T.end(), [](const std::string& s) { return s[0] == 'r' || s[0] == 'c'; }),
        0);
    EXPECT_TRUE(root->IsInert());
    EXPECT_FALSE(root->ActiveInHierarchy());
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>(true).size(), 1u);  // only "a": inert trees are in no scene
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);

    T.clear();
    // A null scene means the active one. The whole tree moves there and wakes parent first, with r
    // enabled before c wakes.
    root->ActivateInto(nullptr);
    EXPECT_TRUE(TraceIs(T, {"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_EQ(child->GetScene()->Name(), "A");

    LogCapture capture;
    // The tree is live after the first call, so a second one is refused with an error.
    root->ActivateInto(nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "ActivateInto: 'tpl' is not an inert root"));
    GameObject* live = GameObject::Create("live");
    GameObject* inert = GameObject::CreateInert("inert");
    inert->GetTransform()->SetParent(live->GetTransform());
    EXPECT_TRUE(capture.Has(LogLevel::Error,
                            "SetParent: 'inert' and 'live' must both be inert or both be in a scene"));
    EXPECT_EQ(inert->GetTransform()->Parent(), nullptr);
    // SetParent refuses to mix inert and live objects; passing the parent here activates the tree
    // and attaches it in one step.
    inert->ActivateInto(nullptr, live->GetTransform());
    EXPECT_EQ(inert->GetTransform()->Parent(), live->GetTransform());
    EXPECT_TRUE(inert->ActiveInHierarchy());
}

TEST_F(SceneLoad, ScenesBuildingNothingWakeUntilTheBuildEnds) {
    // Starts as true so that the check below also fails if the builder never runs.
    bool activeDuringBuild = true;
    Source->Add("D", [&](Scene& s) {
        GameObject* o = GameObject::Create("d", &s);
        Rec(o, "d");
        // A non-empty trace at this point would mean that Awake had already run during the build.
        activeDuringBuild = o->ActiveInHierarchy() || !T.empty();
    });
    Loop->Boot("D");
    EXPECT_FALSE(activeDuringBuild);
    EXPECT_TRUE(TraceIs(T, {"d.Awake", "d.OnEnable"}));
    EXPECT_TRUE(SceneManager::GetActiveScene()->IsLoaded());
}
