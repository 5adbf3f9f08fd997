#include "game/frame/utils/TimeFormat.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace game {

int RoundHalfToEven(float value) {
    // nearbyint follows the rounding mode, which the game never changes from to-nearest-even.
    return static_cast<int>(std::nearbyint(value));
}

std::string FormatMinutesSeconds(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f;  // also NaN
    // A span keeps whole milliseconds, rounded, before its parts are read.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
    const std::int64_t totalSeconds = milliseconds / 1000;
    return fmt::format("{:02}:{:02}", (totalSeconds / 60) % 60, totalSeconds % 60);
}

}  // namespace game
