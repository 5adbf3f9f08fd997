/*
 * Converts between clock time points, Unix seconds and local calendar fields, and stamps the
 * install date lazily in the statistics record. The yyyymmdd form runs the stored seconds through
 * the local-time conversion, so it follows the device's time zone.
 */
#include "game/frame/utils/TimeManager.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"

#include <cmath>
#include <ctime>

namespace game {

std::int64_t TimeManager::GetTimestamp(Clock::time_point utc) {
    // duration_cast truncates toward zero, before the epoch as well.
    return std::chrono::duration_cast<std::chrono::seconds>(utc - EpochStart).count();
}

LocalDateTime TimeManager::UnixTimeStampToDateTime(double seconds) {
    // Flooring keeps the fraction non-negative before the epoch too: -0.25 becomes second -1 plus
    // 750 milliseconds.
    const double whole = std::floor(seconds);
    int millisecond = static_cast<int>(std::lround((seconds - whole) * 1000.0));
    std::time_t time = static_cast<std::time_t>(whole);
    // Rounding can fill a whole second: 12.9996 gives 12 and 1000, carried here into 13 and 0.
    if (millisecond == 1000) {
        ++time;
        millisecond = 0;
    }
    std::tm local{};
    localtime_r(&time, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min,         local.tm_sec,     millisecond};
}

std::int64_t TimeManager::InstallDate() {
    return InstallDate(Facade::State().StatisticState);
}

std::int64_t TimeManager::InstallDate(StatisticState& statistics) {
    if (statistics.InstallDate == 0) statistics.InstallDate = Timestamp();
    return statistics.InstallDate;
}

std::int32_t TimeManager::GetInstallDateInFormatInt() {
    const LocalDateTime date = UnixTimeStampToDateTime(static_cast<double>(InstallDate()));
    return date.Year * 10000 + date.Month * 100 + date.Day;
}

}  // namespace game
