#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "engine/services/ads/LocalAdsView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace engine::test;

namespace {

// Owns the data folder and the service under test. Listeners capture `this`, so the service must
// not outlive the fixture; TearDown destroys it explicitly.
class LocalAds : public SceneTest {
protected:
    // The data path is set before the service is made, and listeners are attached before the first
    // call, so no callback can be missed.
    void SetUp() override {
        SceneTest::SetUp();
        static int counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart, so no test finds another's settings or records.
        Folder = std::filesystem::temp_directory_path() /
                 ("sandbox-local-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(Folder);
        Application::SetPersistentDataPath(Folder.string());
        Service = std::make_unique<LocalAdsMediation>();
        Listen("Interstitial", Service->Interstitial);
        Listen("Rewarded", Service->Rewarded);
        Service->Initialized.Add([this](const AdsSdkConfiguration& c) {
            T.push_back("Initialized " + AdsEnumName(c.ConsentDialogState) + " " + c.CountryCode);
        });
        BootEmpty();
    }
    // The service goes first, while the scene and the data folder still exist. The folder goes
    // last, once the data path no longer names it; the error_code overload keeps a failed removal
    // from throwing.
    void TearDown() override {
        Service.reset();
        // Windowed mode is static and would otherwise carry over into the next test.
        LocalAdsMediation::SetWindowed(false);
        SceneTest::TearDown();
        Application::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    // Adds one listener per callback, each writing a line such as "RewardedHidden reward". `kind`
    // is captured by value because the listeners outlive this call; `name` may stay a pointer
    // because it points to a string literal.
    void Listen(const std::string& kind, AdCallbacks& callbacks) {
        auto plain = [this, kind](const char* name) {
            return [this, kind, name](const std::string& unit, const AdInfo&) {
                T.push_back(kind + name + " " + unit);
            };
        };
        callbacks.Loaded.Add(plain("Loaded"));
        callbacks.Displayed.Add(plain("Displayed"));
        callbacks.Hidden.Add(plain("Hidden"));
        callbacks.ReceivedReward.Add(plain("ReceivedReward"));
        // std::to_string(0.01) is "0.010000", so the first four characters give "0.01". The
        // placement comes last, which lets a test see which show call the revenue belongs to.
        callbacks.RevenuePaid.Add([this, kind](const std::string& unit, const AdInfo& info) {
            T.push_back(kind + "RevenuePaid " + unit + " " + std::to_string(info.Revenue).substr(0, 4) + " " +
                        info.NetworkName + " " + info.RevenuePrecision + " " + info.Placement);
        });
        callbacks.LoadFailed.Add([this, kind](const std::string& unit, const AdErrorInfo& error) {
            T.push_back(kind + "LoadFailed " + unit + " " + AdsEnumName(error.Code));
        });
        callbacks.DisplayFailed.Add(
            [this, kind](const std::string& unit, const AdErrorInfo& error, const AdInfo&) {
                T.push_back(kind + "DisplayFailed " + unit + " " + AdsEnumName(error.Code));
            });
    }
    // Initialises and waits until `unit` of that kind is loaded.
    void Loaded(bool rewarded, const std::string& unit) {
        Service->InitializeSdk();
        // Initialisation completes in the next frame, so the load is asked for only after it.
        Frame();
        if (rewarded)
            Service->LoadRewarded(unit);
        else
            Service->LoadInterstitial(unit);
        // 20 frames are 0.3125 s, the first whole frame count past the default delay of 0.3 s (19
        // frames are about 0.297 s).
        Frame(20);  // 0.3 s and the frame after the call
        // Drops the load's own line, so that tests compare only what follows it.
        T.clear();
    }
    // Reads the record file line by line. A missing file gives an empty list, while a line that is
    // not JSON throws and fails the test.
    std::vector<nlohmann::json> Records() const {
        std::vector<nlohmann::json> records;
        std::ifstream in(Folder / LocalAdsMediation::RecordFileName);
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    std::filesystem::path Folder;
    // A pointer, so that a test can swap in a new service and TearDown can end it before the
    // scene.
    std::unique_ptr<LocalAdsMediation> Service;
};

}  // namespace

TEST_F(LocalAds, InitialisationIsReportedOnceInTheNextFrame) {
    Service->InitializeSdk();
    // The repeated call in the same frame must not add a second report.
    Service->InitializeSdk();
    EXPECT_FALSE(Service->IsInitialized());
    EXPECT_TRUE(T.empty());
    Frame();
    EXPECT_TRUE(Service->IsInitialized());
    // Extra frames give a late duplicate the chance to show up in the trace.
    Frame(3);
    EXPECT_TRUE(TraceIs(T, {"Initialized DoesNotApply ZZ"}));
    EXPECT_EQ(Service->SdkConfiguration().CountryCode, "ZZ");
}

// A load answers after 0.3 s of real time, also while the game is stopped; with a load error it
// fails with that code. Only a loaded ad is ready.
TEST_F(LocalAds, ALoadAnswersAfterTheLoadDelayWithTheSettingsOutcome) {
    struct Case {
        const char* Name;
        std::optional<AdsErrorCode> Error;
        Trace Expected;
        bool Ready;
    };
    const Case cases[] = {
        {"loaded", std::nullopt, {"InterstitialLoaded inter"}, true},
        {"no fill", AdsErrorCode::NoFill, {"InterstitialLoadFailed inter NoFill"}, false},
    };
    Service->InitializeSdk();
    Frame();
    // With scaled time at a standstill, only a delay measured in real time can run out.
    Time::SetTimeScale(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        T.clear();
        // Both cases use one service and one unit. The first leaves "inter" loaded, so the second
        // also shows that a new load ends the readiness of the earlier ad, both while it is
        // pending and after it fails.
        Service->Settings().LoadError = c.Error;
        Service->LoadInterstitial("inter");
        Frame(18);  // 18/64 s < 0.3 s
        EXPECT_TRUE(T.empty());
        EXPECT_FALSE(Service->IsInterstitialReady("inter"));
        // Now 20/64 s = 0.3125 s have passed since the call, just beyond the delay.
        Frame(2);
        EXPECT_TRUE(TraceIs(T, c.Expected));
        EXPECT_EQ(Service->IsInterstitialReady("inter"), c.Ready);
        EXPECT_FALSE(Service->IsInterstitialReady("other unit"));
    }
    // The time scale is static state, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

// What a shown placeholder reports, by kind and by the answer the settings give it headless.
TEST_F(LocalAds, AShownPlaceholderAnswersItselfAfterASecondWithTheSettingsResult) {
    struct Case {
        const char* Name;
        bool Rewarded;
        LocalAdsShowResult Result;
        Trace Expected;
    };
    // An interstitial ends the same way for Complete and Cancel, since it has no reward to
    // withhold. For a rewarded ad, Cancel drops both the Displayed and the ReceivedReward line.
    // Revenue is reported last in each row, also after a cancel.
    const Case cases[] = {
        {"interstitial, complete",
         false,
         LocalAdsShowResult::Complete,
         {"InterstitialHidden inter", "InterstitialRevenuePaid inter 0.01 local estimated here"}},
        {"interstitial, cancel",
         false,
         LocalAdsShowResult::Cancel,
         {"InterstitialHidden inter", "InterstitialRevenuePaid inter 0.01 local estimated here"}},
        {"rewarded, complete",
         true,
         LocalAdsShowResult::Complete,
         {"RewardedDisplayed reward", "RewardedReceivedReward reward", "RewardedHidden reward",
          "RewardedRevenuePaid reward 0.01 local estimated here"}},
        {"rewarded, cancel",
         true,
         LocalAdsShowResult::Cancel,
         {"RewardedHidden reward", "RewardedRevenuePaid reward 0.01 local estimated here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new service per case leaves no loaded ad or changed setting behind. Listeners hang on
        // the service's own callback lists, so they must be added again.
        Service = std::make_unique<LocalAdsMediation>();
        Listen("Interstitial", Service->Interstitial);
        Listen("Rewarded", Service->Rewarded);
        const std::string unit = c.Rewarded ? "reward" : "inter";
        Loaded(c.Rewarded, unit);
        // Set after the load and before the show, on the live service; the settings file is not
        // involved.
        Service->Settings().ShowResult = c.Result;
        if (c.Rewarded)
            Service->ShowRewarded(unit, "here");
        else
            Service->ShowInterstitial(unit, "here");
        EXPECT_TRUE(c.Rewarded ? Service->IsRewardedReady(unit) : Service->IsInterstitialReady(unit))
            << "ready until the ad starts in the next frame";
        // The ad starts in this frame: it stops being ready and begins to show.
        Frame();
        EXPECT_FALSE(c.Rewarded ? Service->IsRewardedReady(unit) : Service->IsInterstitialReady(unit));
        EXPECT_TRUE(c.Rewarded ? Service->IsShowingRewarded() : Service->IsShowingInterstitial());
        // 62 frames are 0.96875 s, short of the default answer time of 1 s. T being empty here
        // also shows that Displayed is not reported at the start but together with the ending.
        Frame(62);
        EXPECT_TRUE(T.empty()) << "still showing before a second has passed";
        // That makes 64 frames, exactly 1 s since the ad started.
        Frame(2);
        EXPECT_TRUE(TraceIs(T, c.Expected));
        EXPECT_FALSE(Service->IsShowingRewarded() || Service->IsShowingInterstitial());
    }
}

TEST_F(LocalAds, ADisplayFailureIsReportedWhenTheAdWouldStart) {
    Loaded(false, "inter");
    Service->Settings().ShowResult = LocalAdsShowResult::DisplayFailed;
    Service->ShowInterstitial("inter", "here");
    // The failure must not be raised from inside the show call; the caller hears of it a frame
    // later.
    EXPECT_TRUE(T.empty());
    Frame();
    EXPECT_TRUE(TraceIs(T, {"InterstitialDisplayFailed inter DisplayFailed"}));
    EXPECT_FALSE(Service->IsShowingInterstitial());
    // Without a loaded ad a show fails the same way, in the next frame.
    T.clear();
    Service->ShowRewarded("reward", "here");
    Frame();
    EXPECT_TRUE(TraceIs(T, {"RewardedDisplayFailed reward DisplayFailed"}));
}

// Before the ad starts, a second show is the same show: one ad, one end.
TEST_F(LocalAds, ASecondShowBeforeTheAdStartsMergesIntoTheFirst) {
    Loaded(true, "reward");
    Service->ShowRewarded("reward", "first");
    // The later call replaces the placement, which is why the revenue line ends in "second".
    Service->ShowRewarded("reward", "second");
    // One frame starts the ad and 64 more end it; the remaining five would be enough to reveal a
    // second ad starting, which would no longer be ready or would still be showing.
    Frame(70);
    EXPECT_TRUE(
        TraceIs(T, {"RewardedDisplayed reward", "RewardedReceivedReward reward", "RewardedHidden reward",
                    "RewardedRevenuePaid reward 0.01 local estimated second"}));
}

TEST_F(LocalAds, AnswersFitTheAdOnScreen) {
    Loaded(false, "inter");
    // Puts the automatic answer 100 s away, so that only the calls below can end the ad.
    Service->Settings().AutoAnswer = 100.0f;
    EXPECT_FALSE(Service->Answer(LocalAdsAnswer::Close)) << "nothing shows";
    Service->ShowInterstitial("inter", "here");
    Frame();
    // An interstitial accepts Close alone. A refused answer reports nothing and leaves the ad
    // open, as the accepted Close further down shows.
    EXPECT_FALSE(Service->Answer(LocalAdsAnswer::Watch));
    EXPECT_FALSE(Service->Answer(LocalAdsAnswer::Skip));
    EXPECT_TRUE(T.empty());
    EXPECT_TRUE(Service->Answer(LocalAdsAnswer::Close));
    // The answer is reported inside the Answer call itself: no frame passes between the two lines.
    EXPECT_EQ(T.front(), "InterstitialHidden inter");
}

TEST_F(LocalAds, SettingsComeFromTheFileWithDefaultsForWhatIsMissingOrBroken) {
    struct Case {
        const char* Text;
        float LoadDelay;
        std::optional<AdsErrorCode> LoadError;
        LocalAdsShowResult ShowResult;
        float AutoAnswer;
        double Revenue;
        bool Error;
    };
    // A fault in one field discards the whole file: {"LoadDelay": 0, "ShowResult": "Maybe"} gives
    // a delay of 0.3, not 0. Zero is a valid delay and -1 is not, and a null LoadError means no
    // error.
    const Case cases[] = {
        {"{}", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, false},
        {R"({"LoadDelay": 0})", 0.0f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, false},
        {R"({"LoadError": "NoFill", "ShowResult": "Cancel", "AutoAnswer": 2, "Revenue": 0.5})", 0.3f,
         AdsErrorCode::NoFill, LocalAdsShowResult::Cancel, 2.0f, 0.5, false},
        {R"({"LoadError": null})", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, false},
        {"{oops", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, true},
        {"[1, 2]", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, true},
        {R"({"LoadDelay": 0, "ShowResult": "Maybe"})", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f,
         0.01, true},
        {R"({"LoadDelay": -1})", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, true},
        {R"({"LoadError": "Gremlins"})", 0.3f, std::nullopt, LocalAdsShowResult::Complete, 1.0f, 0.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Opening the stream empties the previous case's file, and the temporary closes before
        // Read looks at it.
        std::ofstream(Folder / LocalAdsSettings::FileName) << c.Text;
        LogCapture log;
        const LocalAdsSettings s = LocalAdsSettings::Read(Folder.string());
        EXPECT_FLOAT_EQ(s.LoadDelay, c.LoadDelay);
        EXPECT_EQ(s.LoadError, c.LoadError);
        EXPECT_EQ(s.ShowResult, c.ShowResult);
        EXPECT_FLOAT_EQ(s.AutoAnswer, c.AutoAnswer);
        EXPECT_DOUBLE_EQ(s.Revenue, c.Revenue);
        // A broken file costs exactly one error line; a merely incomplete one costs none.
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), c.Error ? 1u : 0u);
    }
    std::filesystem::remove(Folder / LocalAdsSettings::FileName);
    EXPECT_FLOAT_EQ(LocalAdsSettings::Read(Folder.string()).LoadDelay, 0.3f) << "no file";
}

// Every call and callback is one line with the real time since start; the key is never written.
TEST_F(LocalAds, CallsAndCallbacksAreRecordedWithoutTheKey) {
    Service->SetSdkKey("the-secret-key");
    Service->InitializeSdk();
    Frame();
    Service->LoadInterstitial("inter");
    Frame(20);
    std::vector<std::string> calls;
    // Starts below zero so that a first record at time 0 passes.
    double last = -1.0;
    for (const nlohmann::json& r : Records()) {
        calls.push_back(r.at("call").get<std::string>());
        const double time = r.at("time").get<double>();
        // Equal times are allowed, since calls made in the same frame may share one.
        EXPECT_GE(time, last);
        last = time;
        // Searches the whole serialised line, so the key would be found under whatever field it
        // was written.
        EXPECT_EQ(r.dump().find("the-secret-key"), std::string::npos);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "SdkInitialized",
                                               "LoadInterstitial", "InterstitialLoaded"}));
    EXPECT_EQ(Records()[3].at("adUnitId"), "inter");
    // Records 3 and 4 are the load call and its answer. The answer waits for a frame, so it comes
    // at 0.3125 s; the gap of 0.0125 s to the delay is within one frame (0.015625 s).
    EXPECT_NEAR(Records()[4].at("time").get<double>() - Records()[3].at("time").get<double>(), 0.3, 1.0 / 64);
}

// In a window the placeholder is the content's screen above everything; it waits for its buttons.
TEST_F(LocalAds, InAWindowThePlaceholderWaitsForItsButtons) {
    RegisterContentTypes();
    // The placeholder screen is loaded from the real content folder, so the types and the root
    // must be in place before the ad is shown.
    Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    LocalAdsMediation::SetWindowed(true);
    Loaded(true, "reward");
    Service->ShowRewarded("reward", "here");
    Frame();
    // Accepts the object with or without the "(Clone)" suffix.
    GameObject* window = GameObject::Find("AdsPlaceholder_Rewarded(Clone)");
    if (!window) window = GameObject::Find("AdsPlaceholder_Rewarded");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(LocalAdsView::IsOpen());
    bool titled = false;
    for (Text* text : window->GetComponentsInChildren<Text>())
        titled |= text->text == "Rewarded ad (placeholder)";
    EXPECT_TRUE(titled);
    // Two seconds, twice the default time after which an ad without a window answers itself.
    Frame(128);
    EXPECT_TRUE(T.empty()) << "no answer by itself in a window";
    Button* skip = nullptr;
    for (Button* b : window->GetComponentsInChildren<Button>())
        if (b->GetGameObject()->Name() == "Skip") skip = b;
    ASSERT_NE(skip, nullptr);
    // Pressing Skip reports at once, with the same lines as a cancelled rewarded ad: hidden and
    // revenue, no reward.
    skip->Press();
    EXPECT_TRUE(
        TraceIs(T, {"RewardedHidden reward", "RewardedRevenuePaid reward 0.01 local estimated here"}));
    // The screen is checked for being gone only after a further frame.
    Frame();
    EXPECT_FALSE(LocalAdsView::IsOpen());

    Service->CreateBanner("banner", BannerPosition::BottomCenter);
    // The colour is set before the banner is shown and must still be there on its image
    // afterwards.
    Service->SetBannerBackgroundColor("banner", Color{0.2f, 0.3f, 0.4f, 1.0f});
    Service->ShowBanner("banner");
    ASSERT_NE(LocalAdsView::Banner(), nullptr);
    EXPECT_TRUE(LocalAdsView::Banner()->ActiveSelf());
    EXPECT_EQ(LocalAdsView::Banner()->GetComponentInChildren<Image>()->color,
              (Color{0.2f, 0.3f, 0.4f, 1.0f}));
    Service->HideBanner("banner");
    // Hiding deactivates the banner object but keeps it, so Banner() can still be dereferenced.
    EXPECT_FALSE(LocalAdsView::Banner()->ActiveSelf());
    // Content's cache and root are static, so they are cleared for later tests.
    Content::ClearCache();
    Content::SetRoot("");
}
