// Unix time, local dates and the install date kept in the game state.
#include "game/GameTestSupport.h"
#include "game/TimeZoneScope.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"
#include "game/frame/utils/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using namespace std::chrono;

namespace {

// Checks time handling against a clock that the tests set themselves: SetNow installs a function
// that returns a chosen moment, and SetNow(nullptr) goes back to the system clock. Moments are
// offsets in seconds from this midnight, so expected values can be worked out by hand. The clock
// override, the time zone and the game state outlive a single call, so the tests set or put back
// what they depend on.
constexpr std::int64_t k20240315 = 1710460800;  // 2024-03-15 00:00:00 UTC

TimeManager::Clock::time_point At(double unixSeconds) {
    return TimeManager::EpochStart +
           duration_cast<TimeManager::Clock::duration>(duration<double>(unixSeconds));
}

class InstallDate : public test::GameTest {
protected:
    // Drops the clock override even when a failed ASSERT ended the test early, so no later test
    // sees a fixed time.
    void TearDown() override {
        TimeManager::SetNow(nullptr);
        GameTest::TearDown();
    }
};

}  // namespace

TEST(TimeManager, TimestampsAreWholeSecondsTruncatedTowardZero) {
    struct Case {
        double Seconds;
        std::int64_t Timestamp;
    };
    // -1.9 gives -1, not the -2 that rounding down would give.
    const std::vector<Case> cases{
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {59.999, 59},
        {double(k20240315), k20240315},
        {k20240315 + 0.5, k20240315},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeManager::GetTimestamp(At(c.Seconds)), c.Timestamp) << c.Seconds;

    TimeManager::SetNow([] { return At(k20240315 + 42.75); });
    EXPECT_EQ(TimeManager::Timestamp(), k20240315 + 42);
    TimeManager::SetNow(nullptr);
    const auto system = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other and a second may tick over in between, so a
    // difference of 1 is accepted.
    EXPECT_LE(std::abs(TimeManager::Timestamp() - system), 1);
}

TEST(TimeManager, UnixTimeStampsBecomeLocalTimes) {
    struct Case {
        const char* Zone;
        double Seconds;
        LocalDateTime Local;
    };
    // Zone strings use the POSIX sign, where a positive number lies west of UTC: EST5 turns
    // midnight UTC into 19:00 of the day before. -1.5 s splits into second 58 and 500 ms, so the
    // milliseconds stay positive before 1970.
    const std::vector<Case> cases{
        {"UTC0", 0.0, {1970, 1, 1, 0, 0, 0, 0}},
        {"UTC0", k20240315 + 14 * 3600 + 5 * 60 + 9.25, {2024, 3, 15, 14, 5, 9, 250}},
        {"CET-1", k20240315 + 23 * 3600 + 30 * 60, {2024, 3, 16, 0, 30, 0, 0}},  // an hour east
        {"EST5", double(k20240315), {2024, 3, 14, 19, 0, 0, 0}},                 // five hours west
        {"UTC0", -1.5, {1969, 12, 31, 23, 59, 58, 500}},
    };
    for (const Case& c : cases) {
        test::TimeZoneScope zone(c.Zone);
        EXPECT_EQ(TimeManager::UnixTimeStampToDateTime(c.Seconds), c.Local) << c.Zone << " " << c.Seconds;
    }
}

TEST_F(InstallDate, TheFirstReadStoresNowAndLaterReadsKeepIt) {
    TimeManager::SetNow([] { return At(k20240315 + 100); });
    ASSERT_EQ(Facade::State().StatisticState.InstallDate, 0);
    EXPECT_EQ(TimeManager::InstallDate(), k20240315 + 100);
    EXPECT_EQ(Facade::State().StatisticState.InstallDate, k20240315 + 100);
    TimeManager::SetNow([] { return At(k20240315 + 90000); });
    EXPECT_EQ(TimeManager::InstallDate(), k20240315 + 100);

    // It goes with the next save and comes back in the next process.
    ASSERT_TRUE(SaveManager::SaveGameState());
    // The clock still says 90000 here, so getting 100 back shows that the date came from the save
    // and not from a new first read.
    GameStateManager::Reset();
    EXPECT_EQ(TimeManager::InstallDate(), k20240315 + 100);
}

TEST_F(InstallDate, TheAnalyticsFormIsTheLocalDateAsYyyymmdd) {
    struct Case {
        const char* Zone;
        std::int64_t Installed;
        std::int32_t Date;
    };
    // The number is year * 10000 + month * 100 + day in the local zone: 1800 s before midnight UTC
    // is already 00:30 on the 15th in CET-1.
    const std::vector<Case> cases{
        {"UTC0", k20240315, 20240315}, {"UTC0", k20240315 + 86399, 20240315},
        {"EST5", k20240315, 20240314}, {"CET-1", k20240315 - 1800, 20240315},
        {"UTC0", 946684800, 20000101},
    };
    for (const Case& c : cases) {
        test::TimeZoneScope zone(c.Zone);
        Facade::State().StatisticState.InstallDate = c.Installed;
        EXPECT_EQ(TimeManager::GetInstallDateInFormatInt(), c.Date) << c.Zone << " " << c.Installed;
    }
    // A fresh state: the date of now.
    test::TimeZoneScope zone("UTC0");
    // 0 stands for no date yet, not for 1970, so the call takes the clock's day.
    Facade::State().StatisticState.InstallDate = 0;
    TimeManager::SetNow([] { return At(k20240315 + 3600); });
    EXPECT_EQ(TimeManager::GetInstallDateInFormatInt(), 20240315);
}
