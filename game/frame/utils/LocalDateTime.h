#pragma once
/// A calendar date and clock time in the device's local time zone, as texts and the analytics
/// install date read it.
#include <cstdint>

namespace game {

struct LocalDateTime {
    int Year = 1970;
    int Month = 1;  ///< 1..12
    int Day = 1;    ///< 1..31
    int Hour = 0;   ///< 0..23
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace game
