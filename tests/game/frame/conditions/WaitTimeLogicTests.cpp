// Hand-advanced waits: they run while started, end exactly once, and report a progress that is
// never NaN.
#include "engine/core/Time.h"
#include "game/frame/conditions/WaitTimeLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace game;

TEST(WaitTimeLogic, UpdatesReturnTrueWhileWaitingAndTheWaitEndsOnce) {
    // Returns and WaitingAfter are indexed by the position in Deltas, so the three lists of a row
    // must have equal length.
    struct Case {
        const char* Name;
        float Max;
        std::vector<float> Deltas;
        std::vector<bool> Returns;
        std::vector<bool> WaitingAfter;
    };
    // The update that ends the wait still returns true. With a length of 1.0, the first 0.6 leaves
    // it waiting, the second reaches 1.2 and ends it with true, and the third returns false.
    // Reaching the length exactly counts as the end, and a zero length still needs one update to
    // end.
    const std::vector<Case> cases{
        {"one second in 0.6 steps", 1.0f, {0.6f, 0.6f, 0.6f}, {true, true, false}, {true, false, false}},
        {"exactly reached", 0.5f, {0.25f, 0.25f, 0.25f}, {true, true, false}, {true, false, false}},
        {"zero length", 0.0f, {0.0f, 0.1f}, {true, false}, {false, false}},
        {"no time passing",
         1.0f,
         {0.0f, 0.0f, 1.0f, 1.0f},
         {true, true, true, false},
         {true, true, false, false}},
        {"one big step", 2.0f, {10.0f, 1.0f}, {true, false}, {false, false}},
    };
    for (const Case& c : cases) {
        WaitTimeLogic wait;
        wait.Clear();
        wait.SetMaxWaitTime(c.Max);
        wait.Start();
        int ended = 0;
        for (size_t i = 0; i < c.Deltas.size(); ++i) {
            // The callback is passed on each step, so a second end would show in the count.
            EXPECT_EQ(wait.TryUpdateWait(c.Deltas[i], [&] { ++ended; }), c.Returns[i])
                << c.Name << " step " << i;
            EXPECT_EQ(wait.IsWait(), c.WaitingAfter[i]) << c.Name << " step " << i;
        }
        EXPECT_EQ(ended, 1) << c.Name;
        // An ended wait is cleared.
        EXPECT_EQ(wait.MaxWaitTime(), 0.0f) << c.Name;
        EXPECT_EQ(wait.CurrentWaitTime(), 0.0f) << c.Name;
    }
}

TEST(WaitTimeLogic, NotWaitingChangesNothing) {
    WaitTimeLogic wait;
    wait.SetMaxWaitTime(1.0f);
    int ended = 0;
    // Setting a length does not start the wait: no time is counted and the callback stays unused.
    EXPECT_FALSE(wait.TryUpdateWait(5.0f, [&] { ++ended; }));
    EXPECT_EQ(wait.CurrentWaitTime(), 0.0f);
    EXPECT_EQ(wait.MaxWaitTime(), 1.0f);
    wait.Start();
    EXPECT_TRUE(wait.TryUpdateWait(0.25f));
    wait.SetIsWait(false);  // paused: time stays where it was
    EXPECT_FALSE(wait.TryUpdateWait(5.0f, [&] { ++ended; }));
    EXPECT_EQ(wait.CurrentWaitTime(), 0.25f);
    // Resuming keeps the time already counted, so 0.25 + 0.75 reaches the length of 1.0.
    wait.SetIsWait(true);
    EXPECT_TRUE(wait.TryUpdateWait(0.75f, [&] { ++ended; }));
    EXPECT_EQ(ended, 1);
}

TEST(WaitTimeLogic, ProgressIsTheShareWaitedAndOneForAZeroLength) {
    WaitTimeLogic wait;
    // Length zero without a start gives 0, while a started wait of length zero gives 1 further
    // down.
    EXPECT_EQ(wait.GetProgress(), 0.0f);
    wait.SetMaxWaitTime(2.0f);
    EXPECT_EQ(wait.GetProgress(), 0.0f);  // not started
    wait.Start();
    EXPECT_EQ(wait.GetProgress(), 0.0f);
    wait.TryUpdateWait(0.5f);
    // 0.5 of 2.0 is 0.25, and with 1.0 more it is 1.5 of 2.0, or 0.75. These floats are exact, so
    // plain equality works.
    EXPECT_EQ(wait.GetProgress(), 0.25f);
    wait.TryUpdateWait(1.0f);
    EXPECT_EQ(wait.GetProgress(), 0.75f);

    // A wait of no length that has not been updated yet: done, not NaN.
    for (float max : {0.0f, -1.0f}) {
        WaitTimeLogic zero;
        zero.SetMaxWaitTime(max);
        zero.Start();
        EXPECT_EQ(zero.GetProgress(), 1.0f) << max;
        EXPECT_FALSE(std::isnan(zero.GetProgress()));
    }
}

TEST(WaitTimeLogic, ACallbackMayStartTheNextWait) {
    WaitTimeLogic wait;
    int ended = 0;
    auto restart = [&] {
        ++ended;
        wait.SetMaxWaitTime(0.5f);
        wait.Start();
    };
    wait.SetMaxWaitTime(0.25f);
    wait.Start();
    // The old wait must be cleared before the callback runs; clearing afterwards would wipe the
    // length and the start made inside it.
    EXPECT_TRUE(wait.TryUpdateWait(0.25f, restart));
    EXPECT_TRUE(wait.IsWait());
    EXPECT_EQ(wait.MaxWaitTime(), 0.5f);
    EXPECT_EQ(wait.CurrentWaitTime(), 0.0f);
    EXPECT_TRUE(wait.TryUpdateWait(0.25f));
    // The second wait ends here at 0.25 + 0.25 without a callback, so the count stays at 1.
    EXPECT_TRUE(wait.TryUpdateWait(0.25f));
    EXPECT_FALSE(wait.IsWait());
    EXPECT_EQ(ended, 1);
}

TEST(WaitTimeLogic, AQuarterSecondAtSixtyFourFramesEndsOnTheSixteenthFrame) {
    engine::ManualClock clock;
    WaitTimeLogic wait;
    wait.Clear();
    wait.SetMaxWaitTime(0.25f);
    wait.Start();
    int endedAt = 0;
    // Runs well past the expected frame so that a second end would be caught. 1/64 is exact in a
    // float, so sixteen steps sum to exactly 0.25.
    for (int frame = 1; frame <= 40; ++frame) {
        clock.Step(1.0f / 64);
        wait.TryUpdateWait(engine::Time::DeltaTime(), [&] {
            EXPECT_EQ(endedAt, 0) << "ended twice";
            endedAt = frame;
        });
    }
    EXPECT_EQ(endedAt, 16);
}
