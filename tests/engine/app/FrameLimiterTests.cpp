#include "engine/app/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A clock that only moves when the loop works or the limiter sleeps.
struct FakeTime {
    double Now = 100.0;
    std::vector<double> Sleeps;
    FrameLimiter Limiter{[this] { return Now; },
                         [this](double s) {
                             Sleeps.push_back(s);
                             Now += s;
                         }};
};

TEST(FrameLimiter, WaitsOutEachFrameToTheTargetRate) {
    FakeTime t;
    EXPECT_EQ(t.Limiter.EndFrame(50), 0.0);  // the first frame only starts the schedule
    std::vector<double> frames;
    for (int i = 0; i < 5; ++i) {
        t.Now += 0.005;  // the frame's work
        frames.push_back(t.Limiter.EndFrame(50));
    }
    for (double dt : frames) EXPECT_NEAR(dt, 0.02, 1e-9);
    ASSERT_EQ(t.Sleeps.size(), 6u);
    EXPECT_NEAR(t.Sleeps.back(), 0.015, 1e-9);
}

TEST(FrameLimiter, ALateFrameMovesTheScheduleInsteadOfRushing) {
    FakeTime t;
    t.Limiter.EndFrame(50);
    t.Now += 0.1;  // five frames' worth of stall
    EXPECT_NEAR(t.Limiter.EndFrame(50), 0.1, 1e-9);
    const size_t sleepsBefore = t.Sleeps.size();
    t.Now += 0.005;
    // The next frame still gets its whole length, not a burst of catch-up frames.
    EXPECT_NEAR(t.Limiter.EndFrame(50), 0.02, 1e-9);
    EXPECT_EQ(t.Sleeps.size(), sleepsBefore + 1);
}

TEST(FrameLimiter, ASlightlyLateFrameKeepsTheAverageRate) {
    FakeTime t;
    t.Limiter.EndFrame(50);
    t.Now += 0.023;  // 3 ms late
    t.Limiter.EndFrame(50);
    t.Now += 0.005;
    // The schedule held: the next frame ends 40 ms after the start, so it is 17 ms long.
    EXPECT_NEAR(t.Limiter.EndFrame(50), 0.017, 1e-9);
}

TEST(FrameLimiter, NoTargetMeansNoWait) {
    FakeTime t;
    t.Limiter.EndFrame(-1);
    t.Now += 0.003;
    EXPECT_NEAR(t.Limiter.EndFrame(-1), 0.003, 1e-9);
    EXPECT_TRUE(t.Sleeps.empty());
}

}  // namespace
