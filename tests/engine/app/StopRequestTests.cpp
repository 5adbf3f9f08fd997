// A stop request (a stop signal) ends the frame at the next step and leads to the normal quit; a
// frame that never gets there is ended by the watchdog.
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/app/StopWatchdog.h"
#include "engine/ecs/EcsSystems.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine;
using namespace engine::test;

namespace {

class StopRequest : public SceneTest {};

// The point in the frame at which a case makes its request.
enum class StopIn { BeforeTheFrame, FixedUpdate, Update, LateUpdate };

}  // namespace

TEST_F(StopRequest, EndsTheFrameAtTheNextStepAndQuits) {
    struct Case {
        const char* Name;
        StopIn Where;
        Trace Expected;
    };
    Source->Add("Main", nullptr);
    // The step that is running is finished and the next is not begun. After a request in the fixed
    // update, physics still runs but Update does not; in Update, the tweens are left out; in
    // LateUpdate, rendering is left out. Each trace ends with r.Quit.
    const Case cases[] = {
        {"before the frame", StopIn::BeforeTheFrame, {"r.Quit"}},
        {"in a fixed update", StopIn::FixedUpdate, {"r.FixedUpdate", "physics", "r.Quit"}},
        {"in an update", StopIn::Update, {"r.FixedUpdate", "physics", "r.Update", "r.Quit"}},
        {"in a late update",
         StopIn::LateUpdate,
         {"r.FixedUpdate", "physics", "r.Update", "tweens", "r.LateUpdate", "r.Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The last case's loop has quit, so each case needs a new one. The old loop is destroyed
        // before the next is made, and the trace is emptied after that.
        Loop.reset();
        T.clear();
        Loop = std::make_unique<EngineLoop>();
        // With the fixed step as long as the frame, a frame holds one fixed update, as the
        // expected traces have it.
        Time::SetFixedDeltaTime(kFrame);
        SceneManager::AddSource(Source);
        Loop->Boot("Main");
        Loop->PhysicsStep.Add([this](float) { T.push_back("physics"); });
        Loop->Tweens.Add([this] { T.push_back("tweens"); });
        Loop->Render.Add([this] { T.push_back("render"); });
        Recorder* r = Rec(GameObject::Create("r"), "r");
        Frame();  // starts it
        // Builds a hook that asks for a stop just in the case meant for its place, so all three
        // can be set every time. `c` is held by reference and outlives the loop's use of the
        // hooks, which ends with this pass.
        auto stopIf = [&c](StopIn where) {
            return [&c, where](Recorder&) {
                if (c.Where == where) Application::RequestStop();
            };
        };
        r->OnFixedDo = stopIf(StopIn::FixedUpdate);
        r->OnUpdateDo = stopIf(StopIn::Update);
        r->OnLateUpdateDo = stopIf(StopIn::LateUpdate);
        if (c.Where == StopIn::BeforeTheFrame) Application::RequestStop();
        // Drops what the starting frame recorded, so the trace holds the stopped frame alone.
        T.clear();
        Frame();
        EXPECT_TRUE(TraceIs(T, c.Expected));
        EXPECT_TRUE(Application::IsQuitting());
        EXPECT_TRUE(Loop->QuitSent());
        // A request left standing would also stop whatever runs next in this process.
        EXPECT_FALSE(Application::StopRequested()) << "the loop takes the request";
    }
}

TEST_F(StopRequest, AFrameWithoutOneRunsWhole) {
    BootEmpty();
    Rec(GameObject::Create("r"), "r");
    Loop->Render.Add([this] { T.push_back("render"); });
    Frame(2);
    // Rendering is the last step recorded in a whole frame; it is the one missing from all the
    // stopped frames above.
    EXPECT_EQ(T.back(), "render");
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_FALSE(Loop->QuitSent());
}

namespace {

// Records its name on each run and asks for a stop on its first `stops` runs.
class Step final : public IEcsRunSystem {
public:
    Step(Trace& trace, std::string name, int stops = 0)
        : _trace(trace), _name(std::move(name)), _stops(stops) {}
    // The name goes in before the request, so the system that asks for the stop is itself in the
    // trace.
    void Run(EcsSystems&) override {
        _trace.push_back(_name);
        if (_stops > 0) {
            --_stops;
            Application::RequestStop();
        }
    }

private:
    // A reference to the test's trace, which must outlive the system.
    Trace& _trace;
    std::string _name;
    int _stops;  // runs that ask for a stop
};

}  // namespace

TEST(StopRequestSystems, ASystemSetStopsBetweenItsSystems) {
    Trace trace;
    EcsSystems systems(EcsWorld::Create());
    // "second" asks once, so its count is used up by the first Run and the second Run goes through
    // to "third".
    systems.Add(std::make_unique<Step>(trace, "first"))
        .Add(std::make_unique<Step>(trace, "second", 1))
        .Add(std::make_unique<Step>(trace, "third"));
    systems.Init();
    systems.Run();
    EXPECT_TRUE(TraceIs(trace, {"first", "second"}));
    // Once the loop has taken the request (and is quitting), the systems run again.
    EXPECT_TRUE(Application::TakeStopRequest());
    // Emptied so that the second Run is compared alone.
    trace.clear();
    systems.Run();
    EXPECT_TRUE(TraceIs(trace, {"first", "second", "third"}));
    systems.Destroy();
}

TEST(StopWatchdogDeathTest, EndsAFrameThatNeverReachesTheQuit) {
    // The "threadsafe" style starts the test program afresh for the child instead of just forking.
    // The watchdog has to act while the frame's own thread is stuck, so threads are part of this
    // test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StopWatchdog watchdog(std::chrono::milliseconds(200));
            Application::RequestStop();
            for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a frame that never ends
        },
        ::testing::ExitedWithCode(StopWatchdog::kExitCode),
        "\\[error\\] sandbox: a stop was asked 200 ms ago and the frame has not ended; exiting without "
        "saving");
}

TEST(StopWatchdog, LeavesAStopTheLoopTookAlone) {
    // Taken before the watchdog exists, so the time includes its destructor. The two sleeps make
    // 400 ms, which leaves under 600 ms for the rest.
    const auto start = std::chrono::steady_clock::now();
    {
        StopWatchdog watchdog(std::chrono::milliseconds(200));
        Application::RequestStop();
        // Half the grace of 200 ms, so the request is taken in time.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Taking the request is what calls the watchdog off. Had it fired during the next sleep,
        // it would have ended the whole test process.
        EXPECT_TRUE(Application::TakeStopRequest());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the grace: still alive
    }
    // Its end does not wait out a poll.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}
