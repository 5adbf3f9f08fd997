/*
 * Checks the static time, random and log services through their public calls. The time tests step
 * a ManualClock by powers of two, so results can be compared for exact equality. The random tests
 * reseed the shared generator to replay a sequence, then check bounds and how evenly many draws
 * spread. The log test reads lines back through a LogCapture set up before they are logged.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Time, ScaledAndUnscaledFollowTheScale) {
    ManualClock clock;
    Time::SetTimeScale(0.5f);
    clock.Step(1.0f / 64);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 1.0f / 64);
    EXPECT_EQ(Time::DeltaTime(), 1.0f / 128);
    Time::SetTimeScale(0.0f);
    clock.Step(1.0f / 64);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // Only the first step counts here, at half speed: 1/64 * 0.5 = 1/128. The unscaled time adds
    // up both steps.
    EXPECT_EQ(Time::TimeSinceStart(), 1.0 / 128);
    EXPECT_EQ(Time::UnscaledTimeSinceStart(), 2.0 / 64);
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST(Time, FixedStepReportsTheStepLength) {
    ManualClock clock;
    Time::SetFixedDeltaTime(1.0f / 64);
    clock.Step(1.0f / 32);
    Time::SetInFixedStep(true);
    // Inside a fixed step the delta is the fixed length, not the frame's 1/32; clearing the flag
    // brings the frame's value back.
    EXPECT_EQ(Time::DeltaTime(), 1.0f / 64);
    Time::SetInFixedStep(false);
    EXPECT_EQ(Time::DeltaTime(), 1.0f / 32);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), std::invalid_argument);
}

TEST(Random, SeedRepeatsTheSequenceAndRangesHold) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::RangeInt(0, 10));
    Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::RangeInt(0, 10), first[i]);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::RangeIntInclusive(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
        float f = Random::Range(1.0f, 3.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
    }
    // Empty ranges give the first bound instead of failing, even when the bounds are reversed as
    // in (5, 4).
    EXPECT_EQ(Random::RangeInt(5, 5), 5);
    EXPECT_EQ(Random::RangeIntInclusive(5, 4), 5);
}

// Even over the ball's volume: an eighth of the points lie within half the radius, and every
// octant gets its share. A point picked along a random direction at a random length would crowd
// the middle (half of them within half the radius).
TEST(Random, InsideUnitSphereSpreadsOverTheBallAndRepeatsWithItsSeed) {
    Random::Seed(7);
    const glm::vec3 first = Random::InsideUnitSphere();
    Random::Seed(7);
    EXPECT_EQ(Random::InsideUnitSphere(), first);

    constexpr int kDraws = 8000;
    int inner = 0;
    int octants[8] = {};
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = Random::InsideUnitSphere();
        const float length2 = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(length2, 1.0f);
        // Compares squares to spare the root: 0.25 is 0.5 squared. The share of the volume is 0.5
        // cubed, or 1/8.
        if (length2 <= 0.25f) ++inner;
        // One bit per axis picks the octant: x and z positive with y negative gives 1 + 4 = 5. A
        // zero coordinate counts as negative.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
    }
    // 0.02 of 8000 draws is 160, so about 840 to 1160 points pass. The seed is fixed, so the
    // counts do not vary from run to run.
    EXPECT_NEAR(inner / double(kDraws), 1.0 / 8, 0.02);
    for (int count : octants) EXPECT_NEAR(count / double(kDraws), 1.0 / 8, 0.02);
}

// Even over the disc's area: a quarter of the points lie within half the radius, and every
// quadrant gets its share; the seed repeats the draws.
TEST(Random, InsideUnitCircleSpreadsOverTheDiscAndRepeatsWithItsSeed) {
    Random::Seed(11);
    const glm::vec2 first = Random::InsideUnitCircle();
    const glm::vec2 second = Random::InsideUnitCircle();
    Random::Seed(11);
    EXPECT_EQ(Random::InsideUnitCircle(), first);
    EXPECT_EQ(Random::InsideUnitCircle(), second);
    // Without this, a generator that returned one constant point would pass the repeat checks
    // above.
    EXPECT_NE(first, second);

    constexpr int kDraws = 8000;
    int inner = 0;
    int quadrants[4] = {};
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec2 p = Random::InsideUnitCircle();
        const float length2 = p.x * p.x + p.y * p.y;
        ASSERT_LE(length2, 1.0f);
        // Half the radius holds 0.5 squared, or 1/4, of the area, so about 2000 of the 8000 points
        // are expected here.
        if (length2 <= 0.25f) ++inner;
        ++quadrants[(p.x > 0) + 2 * (p.y > 0)];
    }
    EXPECT_NEAR(inner / double(kDraws), 1.0 / 4, 0.02);
    for (int count : quadrants) EXPECT_NEAR(count / double(kDraws), 1.0 / 4, 0.02);
}

TEST(Log, CaptureSeesExactLinesAtTheirLevel) {
    LogCapture capture;
    Log::Info("hello {}", 3);
    Log::Error("Unparent:Entity has missing parent! EntityId = 7");
    EXPECT_TRUE(capture.Has(LogLevel::Info, "hello 3"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Unparent:Entity has missing parent! EntityId = 7"));
    // The text alone is not enough for a match; the level has to fit too.
    EXPECT_FALSE(capture.Has(LogLevel::Warning, "hello 3"));
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}
