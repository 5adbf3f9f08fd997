#pragma once
/// Unix time of the device's wall clock, and the install date kept in the game state.
#include "game/frame/utils/LocalDateTime.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace game {

struct StatisticState;

class TimeManager {
public:
    using Clock = std::chrono::system_clock;

    /// 1970-01-01 00:00:00 UTC.
    static constexpr Clock::time_point EpochStart{};

    /// Whole seconds from EpochStart to now (UTC), truncated toward zero.
    static std::int64_t Timestamp() { return GetTimestamp(Now()); }
    /// Whole seconds from EpochStart to `utc`, truncated toward zero.
    static std::int64_t GetTimestamp(Clock::time_point utc);
    /// EpochStart plus `seconds`, in local time.
    static LocalDateTime UnixTimeStampToDateTime(double seconds);

    /// The game state's install date; a first read (while it is 0) stores Timestamp() in the
    /// record, so the next save keeps it.
    static std::int64_t InstallDate();
    static std::int64_t InstallDate(StatisticState& statistics);
    /// The local date of InstallDate as yyyymmdd (2024-03-15 gives 20240315).
    static std::int32_t GetInstallDateInFormatInt();

    /// The wall clock: the system's, or the one a test sets (null: the system's again).
    static Clock::time_point Now() { return _now ? _now() : Clock::now(); }
    static void SetNow(std::function<Clock::time_point()> now) { _now = std::move(now); }

private:
    static inline std::function<Clock::time_point()> _now;
};

}  // namespace game
