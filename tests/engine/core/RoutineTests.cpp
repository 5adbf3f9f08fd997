/*
 * Runs coroutine routines against a hand-stepped clock and checks in which frame each one resumes.
 * Start runs a routine up to its first wait at once, and each later step comes from a scheduler
 * tick, so a routine that loops on NextFrame has taken one step more than the frames run since its
 * start. Routines write frame numbers or counters into locals of the test, which the test compares
 * between runs. The later tests end routines early, through a handle, an owner or an exception,
 * and check that no further step follows.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A power of two, so sums of frames are exact in floating point: 16 frames make exactly 0.25 s,
// and no expected frame number hangs on rounding.
constexpr float kFrame = 1.0f / 64;

// Runs frames the way the engine loop does: begin the frame, then the routine phase.
struct Frames {
    ManualClock Clock;
    RoutineScheduler Scheduler;
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the tick compares waits with the new frame's time and
            // routines read the new frame's number.
            Clock.Step(kFrame);
            Scheduler.Tick();
        }
    }
};

// The coroutine keeps the reference to log, not a copy, so the vector must live for as long as the
// routine can be resumed.
Routine Record(std::vector<std::string>& log, float seconds, bool realtime) {
    log.push_back("start@" + std::to_string(Time::FrameCount()));
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    log.push_back("after@" + std::to_string(Time::FrameCount()));
}

}  // namespace

TEST(Routine, FirstStepRunsAtOnceAndWaitsCountLaterFrames) {
    Frames f;
    f.Run(1);
    std::vector<std::string> log;
    f.Scheduler.Start(Record(log, 0.25f, false));
    ASSERT_EQ(log, std::vector<std::string>{"start@1"});
    // 0.25 s is 16 frames of 1/64 s counted from frame 2 on: resumes in frame 17.
    f.Run(15);
    // Frame 16, one short of the end of the wait.
    EXPECT_EQ(log.size(), 1u);
    f.Run(1);
    EXPECT_EQ(log.back(), "after@17");
}

TEST(Routine, WaitsRoundUpToTheFrameThatReachesTheTime) {
    struct Case {
        float Seconds;
        int FramesToResume;
    };
    // 0.7 s needs 45 frames (44/64 < 0.7 <= 45/64); 0 resumes in the next frame.
    for (Case c : {Case{0.7f, 45}, Case{0.05f, 4}, Case{0.0f, 1}, Case{1.0f / 64, 1}}) {
        Frames f;
        std::vector<std::string> log;
        f.Scheduler.Start(Record(log, c.Seconds, false));
        // Stops one frame early to show the wait does not end too soon. For 0.05 s that is 3
        // frames, as 3/64 < 0.05 <= 4/64; for 0 s it is none.
        f.Run(c.FramesToResume - 1);
        EXPECT_EQ(log.size(), 1u) << c.Seconds;
        f.Run(1);
        EXPECT_EQ(log.size(), 2u) << c.Seconds;
    }
}

TEST(Routine, ScaledWaitStopsAtTimeScaleZeroUnscaledGoesOn) {
    Frames f;
    std::vector<std::string> scaled, unscaled;
    f.Scheduler.Start(Record(scaled, 0.5f, false));
    f.Scheduler.Start(Record(unscaled, 0.5f, true));
    Time::SetTimeScale(0.0f);
    // 40 frames are 0.625 s of unscaled time, past the 0.5 s wait, while scaled time stands still.
    f.Run(40);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(unscaled.size(), 2u);
    Time::SetTimeScale(1.0f);
    // 32 frames are exactly 0.5 s, the whole scaled wait, because none of it passed during the
    // stop.
    f.Run(32);
    EXPECT_EQ(scaled.size(), 2u);
}

TEST(Routine, ChildRoutineIsWaitedOnAndParentGoesOnInTheSameFrame) {
    Frames f;
    std::vector<std::string> log;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda has to
    // be a named local that outlives its routine.
    auto child = [&]() -> Routine {
        log.push_back("child@" + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("child-end@" + std::to_string(Time::FrameCount()));
    };
    auto parent = [&]() -> Routine {
        // The child takes its first step here, within the parent's own first step, which is why
        // its first entry is for frame 1. Two NextFrame waits then end in frame 3.
        co_await StartRoutine(child());
        log.push_back("parent@" + std::to_string(Time::FrameCount()));
    };
    f.Run(1);
    f.Scheduler.Start(parent());
    f.Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"child@1", "child-end@3", "parent@3"}));
}

TEST(Routine, ChildThatEndsAtOnceDoesNotSuspendTheParent) {
    Frames f;
    int steps = 0;
    auto child = [&]() -> Routine {
        ++steps;
        co_return;
    };
    auto parent = [&]() -> Routine {
        co_await StartRoutine(child());
        ++steps;
    };
    RoutineHandle h = f.Scheduler.Start(parent());
    // No frame has run: the child was finished before the parent could wait on it, so Start
    // returned with both done.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, HandleStopsAndOwnerTokenEndsRoutines) {
    Frames f;
    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = f.Scheduler.Start(loop());
    f.Run(3);
    // One step from Start and three from the frames.
    EXPECT_EQ(ticks, 4);
    h.Stop();
    f.Run(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();  // stopping twice is harmless

    // Serves as a lifetime token only; its value is never read. The scheduler must not keep it
    // alive, or the reset below would end nothing.
    auto owner = std::make_shared<int>(0);
    RoutineHandle owned = f.Scheduler.Start(loop(), owner);
    f.Run(1);
    // Four steps from before, one from Start and one from the frame.
    EXPECT_EQ(ticks, 6);
    owner.reset();
    f.Run(2);
    EXPECT_EQ(ticks, 6);
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_EQ(f.Scheduler.RunningCount(), 0u);
}

TEST(Routine, StoppingAParentStopsTheChildItWaitsOn) {
    Frames f;
    int childTicks = 0;
    auto child = [&]() -> Routine {
        for (;;) {
            ++childTicks;
            co_await NextFrame{};
        }
    };
    auto parent = [&]() -> Routine { co_await StartRoutine(child()); };
    RoutineHandle h = f.Scheduler.Start(parent());
    f.Run(2);
    EXPECT_EQ(childTicks, 3);
    // The handle belongs to the parent, which is suspended on the child, so the stop has to pass
    // down.
    h.Stop();
    f.Run(2);
    EXPECT_EQ(childTicks, 3);
}

TEST(Routine, RoutineStoppingItselfAndWaitUntil) {
    Frames f;
    // Assigned only when Start returns. The routine may use it because flag is still false at the
    // first step, which keeps that step from reaching Stop.
    RoutineHandle self;
    bool flag = false;
    int after = 0;
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        self.Stop();
        ++after;  // the current step still finishes; no later step runs
        co_await NextFrame{};
        ++after;
    };
    self = f.Scheduler.Start(r());
    f.Run(3);
    EXPECT_EQ(after, 0);
    flag = true;
    f.Run(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());
}

TEST(Routine, OwnerStopsItsOwnRoutinesOnly) {
    struct Owner : RoutineOwner {
        RoutineScheduler* S = nullptr;
        RoutineScheduler& Scheduler() override { return *S; }
    };
    Frames f;
    Owner a, b;
    // Both owners share one scheduler, so only the ownership of each routine can tell them apart
    // when a stops its own.
    a.S = b.S = &f.Scheduler;
    int ta = 0, tb = 0;
    // The counter comes in as a parameter, so the coroutine's frame holds the reference and needs
    // no captures.
    auto loop = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    };
    a.StartRoutine(loop(ta));
    b.StartRoutine(loop(tb));
    a.StopAllRoutines();
    f.Run(2);
    EXPECT_EQ(ta, 1);
    // One step from Start and two from the frames, untouched by the other owner's stop.
    EXPECT_EQ(tb, 3);
}

TEST(Routine, ExceptionInARoutineReachesTheCaller) {
    Frames f;
    auto r = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    f.Scheduler.Start(r());
    // The throw comes in the second step, so it leaves through Tick and not through Start, and the
    // scheduler must have dropped the routine by then.
    EXPECT_THROW(f.Run(1), std::runtime_error);
    EXPECT_EQ(f.Scheduler.RunningCount(), 0u);
}
