/*
 * Drives the engine loop frame by frame with chosen frame lengths and compares what ran, in which
 * order and how often. Recorders, loop hooks and routines append to a trace, so an order is
 * checked as a plain list, and tests clear it once their setup is done. One loop may live at a
 * time, which is why the table tests reset Loop before they make the next one.
 */
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"

#include <algorithm>

using namespace engine;
using namespace engine::test;

namespace {

class FrameLoop : public SceneTest {};

// Runs up to its first wait when started, then goes on once a frame. The coroutine keeps a
// reference to the trace, which must still exist whenever it resumes.
Routine TraceEachFrame(Trace& trace) {
    for (;;) {
        trace.push_back("routine");
        co_await NextFrame{};
    }
}

// The first line has its own name, so the part that runs at once on starting is not counted as a
// resume.
Routine TraceEachFixedStep(Trace& trace) {
    trace.push_back("routine.begin");
    for (;;) {
        co_await WaitForFixedUpdate{};
        trace.push_back("routine.step");
    }
}

}  // namespace

TEST_F(FrameLoop, WaitForFixedUpdateResumesAfterEachStepsCallbacksOnly) {
    BootEmpty();
    Loop->PostPhysics.Add([this] { T.push_back("postPhysics"); });
    Recorder* r = Rec(GameObject::Create("r"), "r");
    Frame();
    // Started after a full frame, so r.Start is already over. The clear below also drops the
    // "routine.begin" that starting it adds.
    r->StartRoutine(TraceEachFixedStep(T));
    T.clear();
    // Two fixed steps fall into this one frame. The routine must resume inside each step, after
    // postPhysics and before the next FixedUpdate, instead of once at the end.
    Loop->RunFrame(2 * kFrame);
    EXPECT_TRUE(TraceIs(T, {"r.FixedUpdate", "postPhysics", "routine.step", "r.FixedUpdate", "postPhysics",
                            "routine.step", "r.Update", "r.LateUpdate"}));
}

TEST_F(FrameLoop, WaitForFixedUpdateResumesOncePerStepAndNeverWhilePaused) {
    struct Case {
        const char* Name;
        float TimeScale;
        float Dt;
        int Frames;
        int Resumes;
    };
    // Resumes follow scaled time: at half speed, 4 frames of one step each make 2 steps. Paused
    // time makes none, however many frames run.
    const Case cases[] = {
        {"one step a frame", 1.0f, kFrame, 3, 3},
        {"two steps a frame", 1.0f, 2 * kFrame, 3, 6},
        {"half speed", 0.5f, kFrame, 4, 2},
        {"paused", 0.0f, kFrame, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must come before make_unique: assigning directly would construct the new loop while the
        // old one still lives, and that throws.
        Loop.reset();
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(kFrame);
        Time::SetTimeScale(c.TimeScale);
        Trace trace;
        Recorder* r = Rec(GameObject::Create("r"), "r");
        r->StartRoutine(TraceEachFixedStep(trace));
        for (int i = 0; i < c.Frames; ++i) Loop->RunFrame(c.Dt);
        const auto resumes = std::count(trace.begin(), trace.end(), std::string("routine.step"));
        EXPECT_EQ(resumes, c.Resumes);
        EXPECT_EQ(trace.front(), "routine.begin");  // the first step still runs at once
    }
    Loop.reset();
    Time::SetTimeScale(1.0f);
    T.clear();
}

TEST_F(FrameLoop, OneFrameRunsThePhasesInOrder) {
    Source->Add("A", nullptr);
    Source->Add("B", nullptr);
    Loop->Boot("A");
    Loop->PlatformEvents.Add([this] { T.push_back("platform"); });
    // A wrong step length shows up as "physics?" in the trace and so fails the order check below.
    Loop->PhysicsStep.Add([this](float step) { T.push_back(step == kFrame ? "physics" : "physics?"); });
    Loop->PostPhysics.Add([this] { T.push_back("postPhysics"); });
    Loop->Tweens.Add([this] { T.push_back("tweens"); });
    Loop->Render.Add([this] { T.push_back("render"); });
    SceneManager::SceneLoaded.Add([this](Scene*, LoadSceneMode) { T.push_back("load"); });
    Recorder* r = Rec(GameObject::Create("r"), "r");
    // Moves r out of scene A, so loading B at the end of the frame leaves it alive. Its "destroy"
    // line must therefore be absent from the expected trace.
    Object::DontDestroyOnLoad(r);
    r->OnFixedDo = [](Recorder&) { EXPECT_TRUE(Time::InFixedStep()); };
    r->OnUpdateDo = [](Recorder&) { EXPECT_FALSE(Time::InFixedStep()); };
    r->OnDestroyDo = [this](Recorder&) { T.push_back("destroy"); };
    r->StartRoutine(TraceEachFrame(T));
    GameObject* doomed = GameObject::Create("doomed");
    Rec(doomed, "d")->RecordUpdates = false;
    // Destruction waits for the end of the frame: d still gets its Start, and its OnDisable and
    // OnDestroy come after render but before the new scene loads.
    Object::Destroy(doomed);
    // This just requests the load. "load" is expected as the very last entry of the next frame.
    SceneManager::LoadScene("B");
    T.clear();
    Frame();
    EXPECT_TRUE(
        TraceIs(T, {"platform", "r.Start", "d.Start", "r.FixedUpdate", "physics", "postPhysics", "r.Update",
                    "routine", "tweens", "r.LateUpdate", "render", "d.OnDisable", "d.OnDestroy", "load"}));
}

TEST_F(FrameLoop, FixedStepsFollowScaledTimeWithACap) {
    struct Case {
        const char* Name;
        float TimeScale;
        float Dt;
        std::vector<int> StepsPerFrame;
    };
    // At half speed a frame adds half a step of time, so the steps alternate 0, 1, 0, 1: the
    // unused half is carried over to the next frame.
    const Case cases[] = {
        {"one per frame", 1.0f, kFrame, {1, 1, 1}},
        {"paused", 0.0f, kFrame, {0, 0, 0}},
        {"half speed", 0.5f, kFrame, {0, 1, 0, 1}},
        {"double frame", 1.0f, 2 * kFrame, {2, 2}},
        // 1 s frames: at most 1/3 s of steps, 21 of 1/64 s; the rest is dropped, not carried.
        {"slow frames", 1.0f, 1.0f, {21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Loop.reset();
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(kFrame);
        Time::SetTimeScale(c.TimeScale);
        int fixedUpdates = 0;
        int physicsSteps = 0;
        Rec(GameObject::Create("r"), "r")->OnFixedDo = [&](Recorder&) { ++fixedUpdates; };
        Loop->PhysicsStep.Add([&](float) { ++physicsSteps; });
        std::vector<int> steps;
        for (size_t i = 0; i < c.StepsPerFrame.size(); ++i) {
            Loop->RunFrame(c.Dt);
            // The loop's own count is compared frame by frame, and the totals counted by the
            // callbacks must agree with it.
            steps.push_back(Loop->LastFixedStepCount());
        }
        EXPECT_EQ(steps, c.StepsPerFrame);
        int total = 0;
        for (int s : c.StepsPerFrame) total += s;
        EXPECT_EQ(physicsSteps, total);
        EXPECT_EQ(fixedUpdates, total);
    }
    Loop.reset();
    T.clear();
}

TEST_F(FrameLoop, QuitReachesEveryLiveComponentOnceAndEndsTheRun) {
    BootEmpty();
    Rec(GameObject::Create("scene"), "s");
    GameObject* kept = GameObject::Create("kept");
    Rec(kept, "k");
    Object::DontDestroyOnLoad(kept);
    GameObject* sleeping = GameObject::Create("sleeping");
    Rec(sleeping, "z");  // woke, then deactivated: still live
    sleeping->SetActive(false);
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    Rec(never, "n");  // never woke: not live
    Recorder* quitter = Rec(GameObject::Create("quitter"), "q");
    int updates = 0;
    quitter->OnUpdateDo = [&](Recorder&) {
        // Quit does not break off the frame: the third frame still counts, so RunHeadless returns
        // 3 instead of the 100 allowed.
        if (++updates == 3) Application::Quit();
    };
    EXPECT_EQ(Loop->RunHeadless(100, kFrame), 3);
    Trace quits;
    for (const std::string& line : T)
        if (line.ends_with(".Quit")) quits.push_back(line);
    // The kept object comes first although it was created after "scene"; the others follow in
    // creation order. "n" is missing because it never woke.
    EXPECT_TRUE(TraceIs(quits, {"k.Quit", "s.Quit", "z.Quit", "q.Quit"}));
    EXPECT_TRUE(Loop->QuitSent());
    T.clear();
    Loop->Shutdown();  // quit already sent: only the destroy steps remain
    EXPECT_EQ(std::count_if(T.begin(), T.end(), [](const std::string& s) { return s.ends_with(".Quit"); }),
              0);
    // Shutdown destroys kept objects too, and does so exactly once.
    EXPECT_EQ(std::count(T.begin(), T.end(), "k.OnDestroy"), 1);
}

TEST_F(FrameLoop, FocusAndPauseReachEveryLiveComponent) {
    BootEmpty();
    Rec(GameObject::Create("a"), "a");
    GameObject* off = GameObject::Create("off");
    Rec(off, "b");
    off->SetActive(false);
    T.clear();
    Application::SimulateFocus(false);
    Application::SimulatePause(true);
    Application::SimulatePause(false);
    EXPECT_FALSE(Application::IsFocused());
    // The inactive component hears the events as well, and one event reaches both components
    // before the next is sent.
    EXPECT_TRUE(TraceIs(T, {"a.Unfocus", "b.Unfocus", "a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

TEST_F(FrameLoop, StartupHooksRunInOrderBeforeTheBootSceneAndTheirObjectsAreKept) {
    Source->Add("A", [this](Scene&) { T.push_back("build A"); });
    Source->Add("B", nullptr);
    SceneManager::SetBuildScenes({"A", "B"});
    // Hooks run before any scene exists, so what they create lands in the kept scene without a
    // call to DontDestroyOnLoad.
    Application::AddStartupHook([this] {
        T.push_back("hook 1");
        Rec(GameObject::Create("service"), "svc")->RecordUpdates = false;
    });
    Application::AddStartupHook([this] { T.push_back("hook 2"); });
    // Without a name, Boot takes the first of the build scenes, here "A". The service wakes while
    // hook 1 is still running, before hook 2 begins.
    Loop->Boot();
    EXPECT_TRUE(TraceIs(T, {"hook 1", "svc.Awake", "svc.OnEnable", "hook 2", "build A"}));
    GameObject* service = GameObject::Find("service");
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->GetScene()->IsKeptScene());
    SceneManager::LoadScene("B");
    Frame();
    // The same pointer must come back: the service survived the change of scene and was not built
    // anew.
    EXPECT_EQ(GameObject::Find("service"), service);
}

TEST_F(FrameLoop, ApplicationServices) {
    EXPECT_EQ(Application::Version(), "0.1.0");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    Screen::SetResolution(1280, 720, true);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_TRUE(Screen::FullScreen());
    LogCapture capture;
    // A size with a zero side is refused as a whole: an error is logged and the 1280 set before
    // stays.
    Screen::SetResolution(0, 720, false);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Screen::SetResolution: 0x720 is not a valid size"));
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(EngineLoop::Current(), Loop.get());
    // The constructor refuses a second loop while one is current. The first must stay usable, as
    // the reset below relies on it.
    EXPECT_THROW(EngineLoop second, std::logic_error);
    // Tearing the loop down forgets application state.
    Loop.reset();
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_EQ(EngineLoop::Current(), nullptr);
}

TEST_F(FrameLoop, BootWithoutAnySceneRunsOn) {
    LogCapture capture;
    Loop->Boot();
    EXPECT_TRUE(capture.Has(LogLevel::Info, "No boot scene: the build scene list is empty"));
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    GameObject* o = GameObject::Create("o");
    // With no active scene to hold it, a new object goes to the kept scene.
    EXPECT_TRUE(o->GetScene()->IsKeptScene());
    // A missing boot scene is logged and not thrown, so the loop can go on to run frames.
    Loop->Boot("Missing");
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Scene 'Missing' could not be loaded: no such scene"));
    Frame();
    // The two Boot calls count no frame of their own.
    EXPECT_EQ(Time::FrameCount(), 1);
}
