/*
 * Runs the banner logic frame by frame against the local ads service and checks when the banner
 * shows, hides and stays away. Each test starts from written ads settings and a UI with one screen
 * that allows banners and one that does not, then changes screens, the lobby or the save flags and
 * runs frames for the logic to react. The service's own state tells whether a banner shows, and
 * its call counts tell whether it was asked more than once.
 */
#include "game/services/AdsTestFixture.h"

#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/services/ads/AdsBannerLogic.h"

#include <filesystem>

using namespace engine;
using namespace game;
using game::test::AdsTest;

namespace {

// A screen under which no banner shows.
class ShopScreen : public UIComponent {};

class AdsBanner : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The type must be registered before Start makes a template from it.
        engine::RegisterComponent<ShopScreen, UIComponent>("AdsTestShopScreen");
    }
    // Settings are written before the ads start so that they are read with these values; the last
    // frame lets the logic act once.
    void Start(const std::string& settings = {}) {
        WriteAds(settings);
        BootUI({MakeTemplate<game::test::BannerScreen>("InGame"), MakeTemplate<ShopScreen>("Shop")});
        StartAds();
        Frame();
    }
};

}  // namespace

// In a map the banner shows while every open screen allows it: once, and not again while it shows.
TEST_F(AdsBanner, ShowsOnceUnderScreensThatAllowItAndHidesUnderOneThatDoesNot) {
    Start(R"("BannerColor": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1})");
    EXPECT_EQ(Calls("CreateBanner"), 1);
    EXPECT_EQ(Service().BannerColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    UIComponent* ingame = UI->Get<game::test::BannerScreen>();
    ingame->Show();
    // Several frames run so that a repeated ShowBanner call would raise the count above 1.
    Frame(5);
    EXPECT_TRUE(Service().IsBannerShowing());
    EXPECT_TRUE(AdsBannerLogic::IsBannerShowing);
    EXPECT_EQ(Calls("ShowBanner"), 1);
    UIComponent* shop = UI->Get<ShopScreen>();
    shop->Show();
    Frame();
    EXPECT_FALSE(Service().IsBannerShowing());
    shop->Hide();
    Frame(3);
    EXPECT_TRUE(Service().IsBannerShowing());
    EXPECT_EQ(Calls("ShowBanner"), 2);
}

TEST_F(AdsBanner, TheLobbyHidesIt) {
    Start();
    // The test has shown no screen yet, so an empty set of open screens counts as allowing the
    // banner.
    ASSERT_TRUE(Service().IsBannerShowing());
    GameObject* lobby = GameObject::Create("Lobby");
    lobby->AddComponent<Lobby>();
    Frame();
    EXPECT_FALSE(Service().IsBannerShowing());
    EXPECT_FALSE(AdsBannerLogic::IsBannerShowing);
    // Destroyed at once, so that the next frame already runs without a lobby.
    Object::DestroyImmediate(lobby);
    Frame();
    EXPECT_TRUE(Service().IsBannerShowing());
}

// Switching banners off does not hide a showing banner; the banner-disabling reward's HideBanner
// does, and none shows again.
TEST_F(AdsBanner, SwitchingBannersOffLeavesAShowingBannerUntilHideBanner) {
    Start();
    ASSERT_TRUE(Service().IsBannerShowing());
    Facade::State().GeneralState.IsBannerAdsDisabled = true;
    Frame(3);
    EXPECT_TRUE(Service().IsBannerShowing());
    // This acts within the call; no frame is needed before the check.
    AdsBannerLogic::HideBanner();
    EXPECT_FALSE(Service().IsBannerShowing());
    Frame(3);
    EXPECT_FALSE(Service().IsBannerShowing());
    EXPECT_EQ(Calls("ShowBanner"), 1);
}

TEST_F(AdsBanner, NeverShowsWhenSwitchedOff) {
    struct Case {
        const char* Name;
        std::string Settings;
        bool AdsOff;
    };
    for (const Case& c : {Case{"DisableBanners", R"("DisableBanners": true, "IsAdsDebugging": true)", false},
                          Case{"ads off", R"("IsAdsDebugging": true)", true}}) {
        SCOPED_TRACE(c.Name);
        // The save flag is set before Start, so the banner logic never sees ads switched on.
        Facade::State().GeneralState.IsAdsDisabled = c.AdsOff;
        LogCapture log;
        Start(c.Settings);
        Frame(10);
        EXPECT_FALSE(Service().IsBannerShowing());
        EXPECT_EQ(Calls("ShowBanner"), 0);
        EXPECT_TRUE(log.Has(LogLevel::Info,
                            c.AdsOff ? "IsBannerPossible AdsDisabled" : "IsBannerPossible DesableBanners"));
        // Clears what the first case left behind, so that the second starts with fresh services,
        // default save flags and no record file. The new loop needs the scene source added again.
        Loop.reset();
        AdsMediation::Reset();
        Facade::State().GeneralState = {};
        std::filesystem::remove(Root / LocalAdsMediation::RecordFileName);
        Loop = std::make_unique<EngineLoop>();
        SceneManager::AddSource(Source);
    }
}
