#include "game/services/AdsTestFixture.h"

#include "game/frame/save/GameState.h"
#include "game/frame/utils/TimeManager.h"

using namespace engine;
using namespace game;
using game::test::AdsTest;

namespace {

class AdsInterstitial : public AdsTest {
protected:
    // Waits (frame by frame) until the interstitial pause has ended.
    void WaitOutPause() {
        for (int i = 0; i < 64 * 200 && PauseLeft() >= 0.0f; ++i) Frame();
        ASSERT_LT(PauseLeft(), 0.0f);
    }
    // Waits until an interstitial is loaded (the stand-in answers after 0.3 s).
    void WaitLoaded() {
        for (int i = 0; i < 64 && !Service().IsInterstitialReady("inter"); ++i) Frame();
    }
    int Shows() const { return Calls("ShowInterstitial"); }
};

}  // namespace

TEST_F(AdsInterstitial, BeforeInitialisationRequestsGoUnhandledAndInitialisationRunsOnInitOnce) {
    BootEmpty();
    int inits = 0;
    Ads::Ads::OnInit = [&] { ++inits; };
    LogCapture log;
    Ads::Ads::Instance();
    EXPECT_TRUE(log.Has(LogLevel::Info, "MaxSdk.SetSdkKey:"));
    EXPECT_EQ(AdsWorld().Filter<Ads::WasInitAdsSdk>().End().GetEntitiesCount(), 0);
    // The service answers in the next frame, after the ads world's update: these go unhandled.
    bool rewarded = false;
    ProxyAds::AddTryShowAdsInterstitialEvent("too early");
    ProxyAds::AddTryShowAdsRewardEvent([&] { rewarded = true; }, "item", "", "");
    Frame();
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "AppLovin Sdk initialised: DoesNotApply"));
    EXPECT_EQ(AdsWorld().Filter<Ads::WasInitAdsSdk>().End().GetEntitiesCount(), 1);
    EXPECT_FALSE(Ads::Ads::OnInit);
    EXPECT_EQ(AdsWorld().Filter<Ads::TryShowAdsInterstitialEvent>().End().GetEntitiesCount(), 0);
    EXPECT_EQ(AdsWorld().Filter<Ads::TryShowAdsRewardEvent>().End().GetEntitiesCount(), 0);
    EXPECT_FALSE(log.Has(LogLevel::Info, "ActivateWithRewardedVideo"));
    Seconds(3);
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(Shows(), 0);
    // The key reaches neither the log nor the records.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.Text.find("KEY-never-written"), std::string::npos);
    std::ifstream records(Root / LocalAdsMediation::RecordFileName);
    const std::string text((std::istreambuf_iterator<char>(records)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"SetSdkKey\""), std::string::npos);
    EXPECT_EQ(text.find("KEY-never-written"), std::string::npos);
}

// The pause after initialisation: a request in the first update drops, one at 59.9 s drops, the
// first after 60 s shows an ad, also while the game is stopped, since the pause counts real time.
TEST_F(AdsInterstitial, TheStartPauseDropsRequestsUntilItsSixtySecondsHavePassed) {
    BootEmpty();
    StartAds();
    ProxyAds::AddTryShowAdsInterstitialEvent("first update");
    Frame();
    EXPECT_FLOAT_EQ(PauseLeft(), 60.0f - 1.0f / 64);
    WaitLoaded();
    ASSERT_TRUE(Service().IsInterstitialReady("inter"));
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 64 * 70 && PauseLeft() > 0.1f; ++i) Frame();
    ASSERT_GT(PauseLeft(), 0.0f);
    ASSERT_LE(PauseLeft(), 0.1f);
    ProxyAds::AddTryShowAdsInterstitialEvent("at 59.9 s");
    Frame();
    EXPECT_EQ(Shows(), 0);
    WaitOutPause();
    ProxyAds::AddTryShowAdsInterstitialEvent("after the pause");
    Frame();
    EXPECT_EQ(Shows(), 1);
    Frame();
    EXPECT_TRUE(Service().IsShowingInterstitial());
}

TEST_F(AdsInterstitial, AShownAdStopsTheGameAndItsEndCountsReportsAndLoadsAgain) {
    WriteAds(R"("StartCooldownInterstitialAds": 1)");
    TimeManager::SetNow([] { return TimeManager::EpochStart + std::chrono::seconds(1'700'000'000); });
    BootEmpty();
    StartAds();
    Frame();
    WaitOutPause();
    WaitLoaded();
    const int loads = Calls("LoadInterstitial");
    LogCapture log;
    // Two requests in one update: one ad and one new pause; the second request is gone.
    ProxyAds::AddTryShowAdsInterstitialEvent("respawn player");
    ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
    Frame();
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(PauseLeft(), 60.0f - 1.0f / 64);
    EXPECT_EQ(AdsWorld().Filter<Ads::TryShowAdsInterstitialEvent>().End().GetEntitiesCount(), 0);
    // The stand-in answers itself after a second of real time: the ad is hidden.
    Seconds(1.1);
    EXPECT_FALSE(Service().IsShowingInterstitial());
    EXPECT_TRUE(log.Has(LogLevel::Info, "OnInterstitialDismissedEvent"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    const StatisticState& statistics = Facade::State().StatisticState;
    EXPECT_EQ(statistics.InterstitialAdsCounter, 1);
    EXPECT_EQ(statistics.LastInterstitialShowTime, 1'700'000'000);
    ASSERT_EQ(EventsNamed("InterstitialShow"), 1);
    const AnalyticsRawEvent* shown = nullptr;
    for (const auto& e : LocalAnalytics::Events())
        if (e.Id == "InterstitialShow") shown = &e;
    const AnalyticsData expected = {{"placement name", std::string("respawn player")},
                                    {"interstitialCount", int32_t{1}},
                                    {"map id", std::string()}};  // a scene without shared data has no map
    EXPECT_EQ(shown->Data, expected);
    EXPECT_EQ(Calls("LoadInterstitial"), loads + 1);
    EXPECT_TRUE(Ads::AdsController::CurrentData().Place.empty());
    TimeManager::SetNow(nullptr);
}

// Switched off, or without a ready ad, a request shows nothing but still starts the pause.
TEST_F(AdsInterstitial, ARequestThatShowsNothingStillStartsThePause) {
    WriteAds(R"("StartCooldownInterstitialAds": 1)");
    BootEmpty();
    struct Case {
        const char* Name;
        bool AdsOff;
        bool InterstitialsOff;
        bool Loaded;
    };
    for (const Case c : {Case{"ads off", true, false, true}, Case{"interstitials off", false, true, true},
                         Case{"no ad ready", false, false, false}}) {
        SCOPED_TRACE(c.Name);
        Facade::State().GeneralState.IsAdsDisabled = c.AdsOff;
        Facade::State().GeneralState.IsInterstitialAdsDisabled = c.InterstitialsOff;
        Ads::Ads::Instance();
        if (!c.Loaded) Service().Settings().LoadError = AdsErrorCode::NoFill;
        Frame(2);
        WaitOutPause();
        Seconds(0.5);
        const int shows = Shows();
        ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
        Frame();
        EXPECT_EQ(Shows(), shows);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FLOAT_EQ(PauseLeft(), 60.0f - 1.0f / 64);
        Object::DestroyImmediate(Ads::Ads::Instance()->GetGameObject());
        AdsMediation::Reset();
        Facade::State().GeneralState = {};
    }
}

// Resuming after an ad keeps the game stopped while a popup is open under it.
TEST_F(AdsInterstitial, ResumingUnderAnOpenPopupKeepsTheGameStopped) {
    WriteAds(R"("StartCooldownInterstitialAds": 1)");
    auto* popup = MakeTemplate<game::test::TestPopup>("Popup");
    BootUI({popup});
    StartAds();
    Frame();
    WaitOutPause();
    WaitLoaded();
    UIComponent* open = UI->Get<game::test::TestPopup>();
    open->Show();
    Frame(40);  // the popup's animation
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    ProxyAds::AddTryShowAdsInterstitialEvent("ui click");
    Frame();
    ASSERT_EQ(Shows(), 1);
    Seconds(1.1);
    EXPECT_EQ(Facade::State().StatisticState.InterstitialAdsCounter, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the popup is still open";
    open->Hide();
    Frame(40);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}
