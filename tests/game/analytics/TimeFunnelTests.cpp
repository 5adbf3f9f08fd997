// The play time counts in real time into the save and passes the funnel's marks one per update;
// each mark reaches the providers as "Time funnel" with its "time stamp".
#include "AnalyticsTestSupport.h"

#include "game/frame/save/GameState.h"

using namespace game;
using namespace game::test;

namespace {

class TimeFunnelTest : public AnalyticsTest {};
class TimeFunnelAtTimeScale : public AnalyticsTest, public ::testing::WithParamInterface<float> {};

float PlayTime() {
    return Facade::State().StatisticState.TotalTimeInGameInSeconds;
}

}  // namespace

TEST_P(TimeFunnelAtTimeScale, AFreshSavePassesOneThirtyAndSixtySeconds) {
    {
        Boot();
        engine::Time::SetTimeScale(GetParam());
        StartAnalytics("RU", false);
        Frame(63);
        EXPECT_TRUE(Marks(Mobile().Record()).empty());
        Frame();
        EXPECT_FLOAT_EQ(PlayTime(), 1.0f);
        const Json expected = {{"event", "Time funnel"}, {"properties", {{"time stamp", 1}}}};
        ASSERT_EQ(Events(Mobile().Record()).size(), 1u);
        EXPECT_EQ(Events(Mobile().Record())[0], expected);
        EXPECT_EQ(Marks(Product().Record()), std::vector<int>{1});
        Frame(30 * 64 - 65);
        EXPECT_EQ(Marks(Mobile().Record()), std::vector<int>{1});
        Frame();
        EXPECT_EQ(Marks(Mobile().Record()), (std::vector<int>{1, 30}));
        Frame(30 * 64);
        // The mark 0 is passed at once and never reported.
        EXPECT_EQ(Marks(Mobile().Record()), (std::vector<int>{1, 30, 60}));
    }
}

// The play time is real time: a stopped game (time scale 0) counts as well.
INSTANTIATE_TEST_SUITE_P(RunningAndStopped, TimeFunnelAtTimeScale, ::testing::Values(1.0f, 0.0f));

TEST_F(TimeFunnelTest, ASavedPlayTimeResumesAtTheNextMark) {
    Boot();
    Facade::State().StatisticState.TotalTimeInGameInSeconds = 100.0f;
    StartAnalytics("RU");
    Frame(20 * 64 - 2);
    EXPECT_TRUE(Marks(Mobile().Record()).empty());
    EXPECT_FLOAT_EQ(PlayTime(), 120.0f - 1.0f / 64);
    Frame();
    EXPECT_EQ(Marks(Mobile().Record()), std::vector<int>{120});
}

TEST_F(TimeFunnelTest, OneLongFrameReportsOneMarkAndTheNextUpdatesTheRest) {
    Boot();
    StartAnalytics("RU");
    Loop->RunFrame(70.0f);
    EXPECT_EQ(Marks(Mobile().Record()), std::vector<int>{1});
    Frame();
    EXPECT_EQ(Marks(Mobile().Record()), (std::vector<int>{1, 30}));
    Frame();
    EXPECT_EQ(Marks(Mobile().Record()), (std::vector<int>{1, 30, 60}));
    Frame(5);
    EXPECT_EQ(Marks(Mobile().Record()), (std::vector<int>{1, 30, 60}));
}

TEST_F(TimeFunnelTest, PastTheLastMarkNothingMoreIsReported) {
    Boot();
    Facade::State().StatisticState.TotalTimeInGameInSeconds = 28799.0f;
    StartAnalytics("RU");
    Frame(64);
    EXPECT_EQ(Marks(Mobile().Record()), std::vector<int>{28800});
    Loop->RunFrame(100000.0f);
    Frame(3);
    EXPECT_EQ(Marks(Mobile().Record()), std::vector<int>{28800});
}
