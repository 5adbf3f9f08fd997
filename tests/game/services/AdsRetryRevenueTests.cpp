#include "game/services/AdsTestFixture.h"

#include "game/frame/save/GameState.h"

using namespace engine;
using namespace game;
using game::test::AdsTest;

namespace {

class AdsLoading : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Cuts the pause before the first interstitial to 1 s, so a test that has run 2 s of
        // frames can show one at once.
        WriteAds(R"("StartCooldownInterstitialAds": 1)");
        BootEmpty();
    }
    // Scaled seconds at which the interstitial was asked to load, while frames run.
    std::vector<double> LoadTimesOver(double seconds) {
        std::vector<double> times;
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
            Frame();
            // _seen lives across calls, so a second call counts only lines logged since the first;
            // a load logged between two calls gets the time of the second call's first frame.
            for (; _seen < _log.Lines().size(); ++_seen)
                if (_log.Lines()[_seen].Text == "Interstitial start loading:inter")
                    times.push_back(Time::TimeSinceStart());
        }
        return times;
    }

private:
    LogCapture _log;
    size_t _seen = 0;
};

}  // namespace

// Every failure in a row doubles the wait, up to 64 s; the waits are scaled time.
TEST_F(AdsLoading, FailedLoadsRetryAfterTwoFourEightUpToSixtyFourSeconds) {
    Ads::Ads::Instance();
    Service().Settings().LoadError = AdsErrorCode::NoFill;
    Service().Settings().LoadDelay = 0.0f;
    // The seven waits add up to 190 s and each gap adds a frame or two, so 200 s holds eight
    // loads.
    const std::vector<double> times = LoadTimesOver(200);
    ASSERT_GE(times.size(), 8u);
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // One frame for the failure to arrive, at most one more for the routine's step.
        const double gap = times[i + 1] - times[i];
        EXPECT_GE(gap, waits[i]);
        EXPECT_LE(gap, waits[i] + 2.5 / 64);
    }
}

TEST_F(AdsLoading, ASuccessfulLoadResetsTheBackOff) {
    Ads::Ads::Instance();
    Service().Settings().LoadError = AdsErrorCode::NoFill;
    Service().Settings().LoadDelay = 0.0f;
    LoadTimesOver(7);  // failures after 2 and 4 s: the next wait would be 8 s
    Service().Settings().LoadError.reset();
    // Loads went out at about 0, 2 and 6 s; the 8 s wait then ends near 14 s, inside this stretch
    // from 7 to 16 s.
    const std::vector<double> success = LoadTimesOver(9);
    ASSERT_EQ(success.size(), 1u);
    Frame();
    ASSERT_TRUE(Service().IsInterstitialReady("inter"));
    // A shown ad's end asks for the next one, which fails: the wait starts again at 2 s.
    ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
    Service().Settings().LoadError = AdsErrorCode::NoFill;
    // The ad takes about a second, then come the load at its end and the retry 2 s later; the next
    // wait of 4 s would end after these 5 s.
    const std::vector<double> after = LoadTimesOver(5);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GE(after[1] - after[0], 2.0);
    EXPECT_LE(after[1] - after[0], 2.0 + 2.5 / 64);
}

TEST_F(AdsLoading, AnInterstitialDisplayFailureResumesAndLoadsAgain) {
    Ads::Ads::Instance();
    Service().Settings().ShowResult = LocalAdsShowResult::DisplayFailed;
    Seconds(2);
    ASSERT_TRUE(Service().IsInterstitialReady("inter"));
    const int loads = Calls("LoadInterstitial");
    LogCapture log;
    ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
    // The first frame takes the request and stops time; the failure arrives in the second, which
    // must set the scale back to 1 and ask for a new ad.
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial failed to display with error code: DisplayFailed"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Calls("LoadInterstitial"), loads + 1);
    EXPECT_EQ(Facade::State().StatisticState.InterstitialAdsCounter, 0);
}

// Revenue above 0 is summed per kind and queued as one record; 0 is only logged.
TEST_F(AdsLoading, RevenueIsSummedAndReportedOnlyWhenAboveZero) {
    struct Case {
        const char* Name;
        double Revenue;
        bool Rewarded;
    };
    for (const Case c : {Case{"interstitial", 0.02, false}, Case{"rewarded", 0.02, true},
                         Case{"nothing earned", 0.0, false}}) {
        SCOPED_TRACE(c.Name);
        Facade::State().StatisticState = {};
        LocalAnalytics::Clear();
        Ads::Ads::Instance();
        Service().Settings().Revenue = c.Revenue;
        Seconds(2);
        LogCapture log;
        if (c.Rewarded)
            ProxyAds::AddTryShowAdsRewardEvent([] {}, "item", "", "");
        else
            ProxyAds::AddTryShowAdsInterstitialEvent("respawn player");
        // Frames go on while the ad holds the time scale at 0; 1.2 s is 77 of them, enough for the
        // ad to end.
        Seconds(1.2);
        const StatisticState& statistics = Facade::State().StatisticState;
        EXPECT_DOUBLE_EQ(statistics.AdsInterstitialRevenue, c.Rewarded ? 0.0 : c.Revenue);
        EXPECT_DOUBLE_EQ(statistics.AdsRewardedRevenue, c.Rewarded ? c.Revenue : 0.0);
        EXPECT_TRUE(
            log.Has(LogLevel::Info, c.Rewarded ? "Rewarded ad revenue paid" : "Interstitial revenue paid"));
        if (c.Revenue > 0) {
            ASSERT_EQ(LocalAnalytics::AdRevenues().size(), 1u);
            const AdRevenueAnalyticsData& r = LocalAnalytics::AdRevenues()[0];
            const std::string placement = c.Rewarded ? "" : "respawn player";
            const AdRevenueAnalyticsData expected{c.Revenue,
                                                  "USD",
                                                  c.Rewarded ? 2 : 3,
                                                  c.Rewarded ? "reward" : "inter",
                                                  "local",
                                                  "estimated",
                                                  "ZZ",
                                                  placement,
                                                  placement};
            EXPECT_EQ(r, expected);
        } else {
            EXPECT_TRUE(LocalAnalytics::AdRevenues().empty());
        }
        // The ads object goes at once and the mediation is reset, so the next case runs through
        // its own initialisation and pause.
        Object::DestroyImmediate(Ads::Ads::Instance()->GetGameObject());
        AdsMediation::Reset();
    }
}
