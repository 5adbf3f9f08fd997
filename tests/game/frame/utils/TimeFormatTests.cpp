// The countdown's rounding and the clock's "mm:ss" text.
#include "game/frame/utils/TimeFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace game;

// Pins down two independent helpers with tables of inputs and expected results. RoundHalfToEven
// turns a float into an int: 0.5 and 2.5 go down to 0 and 2, while 1.5 and 3.5 go up to 2 and 4.
// FormatMinutesSeconds turns a span in seconds into text. Neither needs a scene or a clock.
TEST(TimeFormat, RoundsToTheNearestWholeNumberAndHalvesToTheEvenOne) {
    for (const auto& [value, expected] : std::vector<std::pair<float, int>>{{4.75f, 5},
                                                                            {4.25f, 4},
                                                                            {0.5f, 0},
                                                                            {1.5f, 2},
                                                                            {2.5f, 2},
                                                                            {3.5f, 4},
                                                                            {-0.5f, 0},
                                                                            {-1.5f, -2},
                                                                            {0.0f, 0}})
        EXPECT_EQ(RoundHalfToEven(value), expected) << value;
}

TEST(TimeFormat, SpansShowTheirMinutesAndWholeSecondsPartsWithTwoDigits) {
    // 59.9996 s rounds to 60000 ms and so reads 01:00, while 59.9 s is 59900 ms and its unfinished
    // second is dropped. 3661 s is 61 minutes and 1 second, of which 61 - 60 = 1 minute shows.
    for (const auto& [seconds, expected] : std::vector<std::pair<float, const char*>>{
             {60.0f, "01:00"},
             {65.0f, "01:05"},
             {59.9f, "00:59"},
             {0.0f, "00:00"},
             {9.0f, "00:09"},
             {599.0f, "09:59"},
             {3600.0f + 61.0f, "01:01"},  // the hours part is not shown
             {59.9996f, "01:00"},         // a span keeps whole milliseconds
             {-3.0f, "00:00"},
             {std::numeric_limits<float>::quiet_NaN(), "00:00"}})
        EXPECT_EQ(FormatMinutesSeconds(seconds), expected) << seconds;
}
