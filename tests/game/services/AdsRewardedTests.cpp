#include "game/services/AdsTestFixture.h"

#include "game/frame/save/GameState.h"

using namespace engine;
using namespace game;
using game::test::AdsTest;

namespace {

class AdsRewarded : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // A pause of 10 s after initialisation, 60 s after each handled request or reward.
        WriteAds(R"("StartCooldownInterstitialAds": 10)");
        BootEmpty();
    }
    void StartLoaded(LocalAdsShowResult result = LocalAdsShowResult::Complete) {
        Ads::Ads::Instance();
        Service().Settings().ShowResult = result;
        Frame(2);
        for (int i = 0; i < 64 && !Service().IsRewardedReady("reward"); ++i) Frame();
        ASSERT_TRUE(Service().IsRewardedReady("reward"));
    }
};

}  // namespace

TEST_F(AdsRewarded, AnEarnedRewardRunsTheCallbackOnceCountsReportsAndRestartsTheInterstitialPause) {
    StartLoaded();
    ASSERT_GT(PauseLeft(), 9.0f);
    LogCapture log;
    int rewards = 0;
    ProxyAds::AddTryShowAdsRewardEvent([&] { ++rewards; }, "deleteAll", "tab", "group");
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "ActivateWithRewardedVideo"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "ShowRewardedVideo for placement: ; source = "));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Seconds(1.1);  // the stand-in watches it to the end
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    const StatisticState& statistics = Facade::State().StatisticState;
    EXPECT_EQ(statistics.RewardedAdsCounter, 1);
    EXPECT_GT(statistics.LastRewardedShowTime, 0);
    const AnalyticsData expected = {{"itemId", std::string("deleteAll")},
                                    {"rewardCount", int32_t{1}},
                                    {"tag 1", std::string("tab")},
                                    {"tag 2", std::string("group")},
                                    {"map id", std::string()}};  // a scene without shared data has no map
    ASSERT_EQ(EventsNamed("RewardShow"), 1);
    for (const auto& e : LocalAnalytics::Events())
        if (e.Id == "RewardShow") {
            EXPECT_EQ(e.Data, expected);
        }
    // About 8.8 s of the pause were left; the reward starts it again from its full 60 s.
    EXPECT_GT(PauseLeft(), 59.9f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "OnRewardedAdDismissedEvent"));
    EXPECT_TRUE(Ads::AdsController::CurrentData().ItemId.empty());
    Seconds(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Service().IsRewardedReady("reward")) << "the next ad was loaded";
}

TEST_F(AdsRewarded, ASkippedAdRunsNoCallbackAndResumes) {
    StartLoaded(LocalAdsShowResult::Cancel);
    int rewards = 0;
    const int loads = Calls("LoadRewarded");
    ProxyAds::AddTryShowAdsRewardEvent([&] { ++rewards; }, "item", "", "");
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Seconds(1.1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Facade::State().StatisticState.RewardedAdsCounter, 0);
    EXPECT_EQ(EventsNamed("RewardShow"), 0);
    EXPECT_EQ(Calls("LoadRewarded"), loads + 1);
}

TEST_F(AdsRewarded, WithoutAReadyAdARequestIsLostWithOneLogLine) {
    Ads::Ads::Instance();
    Frame(2);  // initialised; the first ad is still loading
    LogCapture log;
    int rewards = 0;
    ProxyAds::AddTryShowAdsRewardEvent([&] { ++rewards; }, "item", "", "");
    Frame();
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"ActivateWithRewardedVideo"});
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Seconds(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Calls("ShowRewarded"), 0);
}

TEST_F(AdsRewarded, TwoRequestsInOneUpdateShowOneAdAndOnlyTheLastKeepsItsCallback) {
    StartLoaded();
    std::vector<std::string> rewarded;
    ProxyAds::AddTryShowAdsRewardEvent([&] { rewarded.push_back("first"); }, "first", "", "");
    ProxyAds::AddTryShowAdsRewardEvent([&] { rewarded.push_back("second"); }, "second", "", "");
    Frame();
    Seconds(1.1);
    EXPECT_EQ(rewarded, std::vector<std::string>{"second"});
    EXPECT_EQ(Calls("RewardedHidden"), 1);
    EXPECT_EQ(Facade::State().StatisticState.RewardedAdsCounter, 1);
}

// The caller may be gone when the reward arrives: what the reward earns in the saved state is
// still written, and the caller's own step, which holds a weak handle, finds nothing to do.
TEST_F(AdsRewarded, ARewardWhoseCallerIsGoneStillCountsAndSkipsTheCallersStep) {
    StartLoaded();
    GameObject* button = GameObject::Create("Button");
    bool stepped = false;
    ProxyAds::AddTryShowAdsRewardEvent(
        [target = ObjRef<GameObject>(button), &stepped] {
            if (target) stepped = true;
        },
        "item", "", "");
    Frame();
    Object::Destroy(button);
    Seconds(1.1);
    EXPECT_FALSE(stepped);
    EXPECT_EQ(Facade::State().StatisticState.RewardedAdsCounter, 1);
    EXPECT_EQ(EventsNamed("RewardShow"), 1);
}

// A display failure resumes the game and loads again; the reward's callback does not run.
TEST_F(AdsRewarded, ADisplayFailureResumesAndReloadsWithoutTheCallback) {
    StartLoaded(LocalAdsShowResult::DisplayFailed);
    LogCapture log;
    int rewards = 0;
    const int loads = Calls("LoadRewarded");
    ProxyAds::AddTryShowAdsRewardEvent([&] { ++rewards; }, "item", "", "");
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad failed to display with error code: DisplayFailed"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Calls("LoadRewarded"), loads + 1);
    Seconds(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Facade::State().StatisticState.RewardedAdsCounter, 0);
}
