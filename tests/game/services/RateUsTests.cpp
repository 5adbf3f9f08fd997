// The rate-us flow over a window written per test and the local store-review stand-in: the
// stars, the rating report, the store review for 4 or 5 stars, its errors, when the window is
// not offered, and a review cut short by leaving the scene.
#include "game/frame/ui/UITestSupport.h"
#include "game/services/ReviewStandInSupport.h"

#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/SaveManager.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/rateus/RateUsManager.h"
#include "game/services/rateus/UI_RateUs.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// One star: the button and the star component share the root object, and the lit view is a child
// that starts hidden, so a new window shows its stars dark.
const char* kStar = R"({"name": "Star", "id": "root",
    "components": [{"$type": "Button"}, {"$type": "RateUsStar", "_button": {"$obj": "root", "$comp": "Button"},
                    "_selectView": {"$obj": "lit"}}],
    "children": [{"id": "lit", "name": "Lit", "active": false}]})";

// Builds a window whose star template and holder references can each be left out. The child named
// Stars is written in either case, so a test can still look under it when the window holds no
// reference to it.
std::string WindowText(bool withTemplate, bool withHolder) {
    std::string fields = R"("_rateButton": {"$obj": "rate", "$comp": "Button"})";
    if (withTemplate) fields += R"(, "_starPrefab": {"$template": "UI/RateUsStar", "$comp": "RateUsStar"})";
    if (withHolder) fields += R"(, "_starsHolder": {"$obj": "stars"})";
    return R"({"name": "RateUs", "components": [{"$type": "UI_RateUs", )" + fields + R"(}],
        "children": [{"id": "stars", "name": "Stars"},
                     {"id": "rate", "name": "RateButton", "components": [{"$type": "Button"}]}]})";
}

class RateUs : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Write("UI/RateUsStar.json", kStar);
        Write("UI/RateUs.json", WindowText(true, true));
        Write("UI/RateUsBare.json", WindowText(false, true));
        Write("UI/RateUsNoHolder.json", WindowText(true, false));
        // A rating is reported, which starts the analytics providers; the mobile one needs its object.
        Write("GameSettings.json", R"({"$type": "GameSettings", "AnalyticsSettings": {"$asset": "Analytics"}})");
        Write("Analytics.json", R"({"$type": "AnalyticsSettings", "AppMetricaPrefab": {"$template": "AppMetrica"}})");
        Write("AppMetrica.json", R"({"name": "AppMetrica", "components": []})");
        DataDir = Root / "data";
        std::filesystem::create_directories(DataDir);
        Application::SetPersistentDataPath(DataDir.string());
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        UITest::TearDown();
        Application::SetPersistentDataPath("");
        LocalAnalytics::Clear();
    }
    // Registers the window with the screen manager from its template. With animate false a closed
    // window is gone at once; otherwise it stays open while it fades.
    void Boot(const std::string& window = "UI/RateUs", bool animate = true) {
        BootUI({Content::LoadTemplate(window)->GetComponent<UI_RateUs>()},
               [animate](UIMain& ui) { ui.animatePopup = animate; });
    }
    // Replaces the whole file, so an error set by an earlier case does not stay; the temporary
    // stream closes it before the statement ends.
    void StandIn(const std::string& text) { std::ofstream(DataDir / "review-standin.json") << text; }

    /// The rate-us reward, as a pick-up or an offer grants it.
    static void Reward() { ShowRateUs().GiveReward(); }
    std::vector<UI_RateUs*> OpenWindows() const {
        std::vector<UI_RateUs*> windows;
        for (const auto& open : UI->openUI)
            if (auto* w = dynamic_cast<UI_RateUs*>(open.Get())) windows.push_back(w);
        return windows;
    }
    // Null for no window and also for two or more, so a check against null proves that exactly one
    // is open.
    UI_RateUs* Window() const {
        const auto windows = OpenWindows();
        return windows.size() == 1 ? windows[0] : nullptr;
    }
    // The number counts from 1, the list from 0; at() throws for a star that is not there.
    static void ClickStar(UI_RateUs& window, int number) { window._stars.at(number - 1)->_button->Press(); }
    static std::vector<bool> Lit(const UI_RateUs& window) {
        std::vector<bool> lit;
        for (const auto& star : window._stars) lit.push_back(star->_selectView->ActiveSelf());
        return lit;
    }
    /// The rating reports so far: (starsCount, reviewCount) each.
    static std::vector<std::pair<int, int>> Reports() {
        std::vector<std::pair<int, int>> reports;
        for (const AnalyticsRawEvent& e : LocalAnalytics::Events()) {
            if (e.Id != "RateUsResult") continue;
            // These checks cannot be ASSERTs, which need a function returning void; at() and
            // std::get throw if the record has another shape.
            EXPECT_EQ(e.Data.size(), 2u);
            EXPECT_EQ(e.Data.at(0).first, "starsCount");
            EXPECT_EQ(e.Data.at(1).first, "reviewCount");
            reports.emplace_back(std::get<int>(e.Data.at(0).second), std::get<int>(e.Data.at(1).second));
        }
        return reports;
    }
    /// Opens the window through the reward, chooses these stars in turn and presses rate, then
    /// lets the fade out and any review run to their end.
    void RateThroughReward(const std::vector<int>& stars) {
        Reward();
        UI_RateUs* window = Window();
        ASSERT_NE(window, nullptr);
        Frame(40);
        for (int star : stars) ClickStar(*window, star);
        window->_rateButton->Press();
        // 40 frames of 1/64 s are 0.625 s, longer than the fade; the review itself needs just two
        // frames.
        Frame(40);
    }
    static bool Completed() { return Facade::State().GeneralState.RateUsCompleted; }

    std::filesystem::path DataDir;
};

}  // namespace

TEST_F(RateUs, StarsLightUpToTheChosenOneAndTheRateButtonReportsItsNumber) {
    struct Case {
        std::vector<int> Clicks;
        int Rating;
    };
    // {5, 2} lowers the rating again and must put out stars 3 to 5; {2, 4} raises it; the empty
    // list rates 0.
    const Case cases[] = {{{}, 0}, {{3}, 3}, {{1}, 1}, {{5, 2}, 2}, {{2, 4}, 4}, {{5}, 5}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rating);
        LocalAnalytics::Clear();
        // Back to 0 so that every case reports a reviewCount of 1.
        Facade::State().StatisticState.RateUsReviewCount = 0;
        Reward();
        UI_RateUs* window = Window();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->_stars.size(), 5u);
        EXPECT_EQ(window->_stars[0]->GetTransform()->Parent(), window->_starsHolder.Get());
        EXPECT_EQ(Lit(*window), std::vector<bool>(5, false));
        for (int click : c.Clicks) ClickStar(*window, click);
        std::vector<bool> lit(5, false);
        for (int i = 0; i < c.Rating; ++i) lit[i] = true;
        EXPECT_EQ(Lit(*window), lit);
        EXPECT_EQ(window->CurrentRating, c.Rating);
        window->_rateButton->Press();
        // Checked before a frame runs: the press itself makes the report.
        EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{c.Rating, 1}}));
        EXPECT_EQ(Facade::State().StatisticState.RateUsReviewCount, 1);
        // Only 4 and 5 stars ask the store for a review.
        EXPECT_EQ(RateUsManager::Instance()->IsReviewRunning(), c.Rating >= 4);
        Frame(40);
        EXPECT_TRUE(OpenWindows().empty());
        EXPECT_EQ(Completed(), c.Rating >= 4);
        // A finished review sets the flag, and with it set the next case's reward would open
        // nothing: {2, 4} rates 4 and {5} follows it.
        Facade::State().GeneralState.RateUsCompleted = false;
    }
}

TEST_F(RateUs, ALowRatingAsksForNoReviewAndTheNextRewardOffersTheWindowAgain) {
    Boot();
    RateThroughReward({3});
    EXPECT_TRUE(ReviewCalls(DataDir).empty());
    EXPECT_FALSE(std::filesystem::exists(DataDir / "review.jsonl"));
    EXPECT_FALSE(Completed());
    EXPECT_FALSE(ShowRateUs().Has());
    RateThroughReward({2});
    // The second number counts the ratings so far, so the second report carries 2 though its
    // rating is lower.
    EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{3, 1}, {2, 2}}));
    EXPECT_FALSE(Completed());
}

TEST_F(RateUs, AFiveStarRatingGoesThroughTheStoreReviewAndThenTheWindowNeverComesBack) {
    Boot();
    LogCapture capture;
    RateThroughReward({5});
    EXPECT_EQ(ReviewCalls(DataDir),
              (std::vector<std::string>{"RequestReviewFlow ok", "LaunchReviewFlow ok"}));
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(Completed());
    // The review info from the request is dropped once the launch has used it.
    EXPECT_FALSE(RateUsManager::Instance()->_playReviewInfo);
    EXPECT_TRUE(ShowRateUs().Has());
    ASSERT_TRUE(SaveManager::SaveGameState());
    // Read back from the stored text, not from the live state, so this proves that the flag and
    // the count are written.
    const nlohmann::json saved = nlohmann::json::parse(PlayerPrefs::GetString(SaveManager::GameStateKey));
    EXPECT_TRUE(saved.at("GeneralState").at("RateUsCompleted").get<bool>());
    EXPECT_EQ(saved.at("StatisticState").at("RateUsReviewCount").get<int>(), 1);
    Reward();
    // The reward and a direct TryShow must both be refused, at once and after time has passed.
    RateUsManager::Instance()->TryShow();
    EXPECT_TRUE(OpenWindows().empty());
    Frame(40);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(RateUs, AStoreErrorLogsItsLineLeavesTheFlagUnsetAndTheNextRewardOffersTheWindowAgain) {
    struct Case {
        const char* StandIn;
        int Stars;
        std::vector<std::string> Calls;
        const char* Line;
    };
    // A failed request ends the flow after one call; a failed launch comes after a good request,
    // so two calls are recorded.
    const Case cases[] = {
        {R"({"RequestError": "NetworkError"})",
         4,
         {"RequestReviewFlow NetworkError"},
         "RateUs requestError NetworkError"},
        {R"({"LaunchError": "StoreNotFound"})",
         5,
         {"RequestReviewFlow ok", "LaunchReviewFlow StoreNotFound"},
         "RateUs launchError StoreNotFound"},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The record file must start empty, since the calls are compared as a complete list.
        std::filesystem::remove(DataDir / "review.jsonl");
        StandIn(c.StandIn);
        LogCapture capture;
        RateThroughReward({c.Stars});
        EXPECT_EQ(ReviewCalls(DataDir), c.Calls);
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
        EXPECT_FALSE(Completed());
        EXPECT_FALSE(RateUsManager::Instance()->IsReviewRunning());
        EXPECT_FALSE(RateUsManager::Instance()->_playReviewInfo);
        Reward();
        UI_RateUs* again = Window();
        ASSERT_NE(again, nullptr);
        // Rates 0, which starts no review and just closes the window, so the next case starts with
        // none open.
        again->_rateButton->Press();
        Frame(40);
    }
}

TEST_F(RateUs, TryShowOpensNothingWhileAReviewRunsOrTheWindowIsOpenOrTheReviewIsDone) {
    // Without the fade the window is gone at once, so only the running review stands in the way.
    Boot("UI/RateUs", false);
    RateThroughReward({});  // a first window and its report, to see that a second one opens
    Reward();
    UI_RateUs* window = Window();
    ASSERT_NE(window, nullptr);
    // Open: a second reward leaves the one window as it is.
    ClickStar(*window, 2);
    Reward();
    ASSERT_EQ(OpenWindows().size(), 1u);
    EXPECT_EQ(Window()->CurrentRating, 2);
    ClickStar(*window, 5);
    // With no fade this closes the window at once. The press sends the request, the first frame
    // answers it and launches, and the second finishes the launch, which sets the flag; a reward
    // is refused in each of these states.
    window->_rateButton->Press();
    ASSERT_TRUE(RateUsManager::Instance()->IsReviewRunning());
    Reward();
    EXPECT_TRUE(OpenWindows().empty()) << "a review runs";
    Frame();
    Reward();
    EXPECT_TRUE(OpenWindows().empty()) << "the launch runs";
    Frame();
    EXPECT_TRUE(Completed());
    EXPECT_FALSE(RateUsManager::Instance()->IsReviewRunning());
    Reward();
    EXPECT_TRUE(OpenWindows().empty()) << "the review is done";
    // The refused rewards left no report, and the count went from 1 to 2 for the two windows that
    // were rated.
    EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{0, 1}, {5, 2}}));
}

TEST_F(RateUs, WithoutAScreenManagerTheRewardOpensNothingAndLogsNothing) {
    BootEmpty("Plain");
    LogCapture capture;
    Reward();
    Frame();
    // The manager is made on first use even where no window can open, and later calls return the
    // same one.
    EXPECT_NE(GameObject::Find(RateUsManager::ObjectName), nullptr);
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_EQ(RateUsManager::Instance(), RateUsManager::Instance());
}

TEST_F(RateUs, LeavingTheSceneDuringAReviewStopsItWithItsManager) {
    Boot();
    Reward();
    UI_RateUs* window = Window();
    ASSERT_NE(window, nullptr);
    ClickStar(*window, 5);
    window->_rateButton->Press();
    ObjRef<RateUsManager> manager(RateUsManager::Instance());
    ASSERT_TRUE(manager->IsReviewRunning());
    // The next frame answers the request and launches; the scene goes at that frame's end.
    SceneManager::LoadScene("UI");
    Frame(5);
    EXPECT_FALSE(manager);
    // The launch was sent, but its answer had no manager left to reach, so the flag stays unset.
    EXPECT_FALSE(Completed());
    EXPECT_EQ(ReviewCalls(DataDir),
              (std::vector<std::string>{"RequestReviewFlow ok", "LaunchReviewFlow ok"}));
    // Checked before the next reward, since that reward makes a new manager.
    EXPECT_EQ(GameObject::Find(RateUsManager::ObjectName), nullptr);
    // The next scene's reward makes a manager of its own, in that scene, and the window opens.
    UI = UIMain::Instance();
    Reward();
    RateUsManager* fresh = RateUsManager::Instance();
    EXPECT_NE(ObjRef<RateUsManager>(fresh), manager);
    EXPECT_EQ(fresh->GetGameObject()->GetScene(), SceneManager::GetActiveScene());
    EXPECT_FALSE(fresh->IsReviewRunning());
    EXPECT_NE(Window(), nullptr);
}

TEST_F(RateUs, AWindowWithoutItsStarTemplateOrHolderLogsOneLineShowsNoStarsAndStillReportsZero) {
    for (const char* window : {"UI/RateUsBare", "UI/RateUsNoHolder"}) {
        SCOPED_TRACE(window);
        Boot(window);
        LocalAnalytics::Clear();
        Facade::State().StatisticState.RateUsReviewCount = 0;
        LogCapture capture;
        Reward();
        UI_RateUs* open = Window();
        ASSERT_NE(open, nullptr);
        // One line for the window as a whole, not one for each of the five stars.
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "no star template or no star holder"));
        EXPECT_TRUE(open->_stars.empty());
        EXPECT_EQ(open->GetTransform()->Find("Stars")->ChildCount(), 0u);
        // The zero rating starts no review, so the second window can still be offered.
        open->_rateButton->Press();
        EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{0, 1}}));
        Frame(40);
        EXPECT_TRUE(OpenWindows().empty());
    }
}

TEST_F(RateUs, AWindowOpenedWithoutTheManagerOnlyClosesOnRate) {
    Boot();
    // Taken straight from the screen manager. Reports and reviews follow the button only when
    // RateUsManager opened the window, so five stars lead nowhere here and the press does not
    // create a manager.
    UI_RateUs* window = UI->Get<UI_RateUs>();
    ASSERT_NE(window, nullptr);
    window->Show();
    Frame(40);
    ClickStar(*window, 5);
    window->_rateButton->Press();
    Frame(40);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(GameObject::Find(RateUsManager::ObjectName), nullptr);
    EXPECT_FALSE(std::filesystem::exists(DataDir / "review.jsonl"));
}

TEST_F(RateUs, PressingRateAgainWhileTheWindowFadesOutReportsNothingMore) {
    Boot();
    Reward();
    UI_RateUs* window = Window();
    ASSERT_NE(window, nullptr);
    Frame(40);
    ClickStar(*window, 4);
    window->_rateButton->Press();
    // Two frames are also enough for the whole review, so the second press comes after it has
    // ended; a check for a running review alone would not stop it.
    Frame(2);
    ASSERT_EQ(Window(), window) << "still fading out";
    window->_rateButton->Press();
    Frame(40);
    EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_EQ(ReviewCalls(DataDir),
              (std::vector<std::string>{"RequestReviewFlow ok", "LaunchReviewFlow ok"}));
}
