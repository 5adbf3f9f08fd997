/*
 * Checks how the game starts: the timed path from the boot scene to the lobby, the direct opening
 * of a map, the screen resolution taken from settings, and the pausing of time while a popup is
 * open. The fixture writes small settings, registers scenes with the loading scripts and adds the
 * loading manager's startup hook, so all of this must be in place before a test boots. Tests then
 * advance frame by frame and look at kept objects and static engine state, which carry over
 * between cases and are reset by hand.
 */
#include "game/GameTestSupport.h"

#include "engine/app/Application.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/ads/Ads.h"
#include "game/services/analytics/Analytics.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class Popup : public UIComponent {
public:
    bool IsPopup() const override { return true; }
};

class Startup : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Write("GameSettings.json",
              R"({"$type": "GameSettings", "TargetFrameRate": 30, "MapsConfig": {"$asset": "Maps"}})");
        Write("Maps.json", R"({"$type": "MapsConfig", "LobbySceneName": "Lobby"})");
        Source->Add("Boot", [](Scene& s) { GameObject::Create("boot", &s)->AddComponent<LoadingScript>(); });
        Source->Add("Lobby", [](Scene& s) { GameObject::Create("force", &s)->AddComponent<ForceLoadingFromScene>(); });
        Source->Add("Map", [](Scene& s) { GameObject::Create("force", &s)->AddComponent<ForceLoadingFromScene>(); });
        Application::AddStartupHook(&LoadingManager::Initialization);
    }
    // Looks only at the roots of the kept scene, where the app objects live across scene changes.
    // Counting them, instead of finding one by name, is what reveals a duplicate.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (GameObject* root : SceneManager::KeptScene()->Roots())
            if (root->Name() == name) ++n;
        return n;
    }
    void ExpectAppObjectsOnce() {
        for (const char* name : {"~LoadingManager", "~Global", "~Ads", "~Analytics"})
            EXPECT_EQ(CountNamed(name), 1) << name;
    }
};

}  // namespace

TEST_F(Startup, BootGoesThroughBothWaitsToTheLobby) {
    Loop->Boot("Boot");
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    // The script starts in frame 1 and makes the analytics object at once; 0.7 s later (45 frames
    // of 1/64 s, so in frame 46) the ads object; the stand-in answers on its first update (frame
    // 47), which makes Global; 0.05 s later (4 frames) the lobby replaces the boot scene at the end
    // of frame 51.
    Frame(1);
    EXPECT_EQ(CountNamed("~Analytics"), 1);
    // Waits round up to whole frames: 0.7 s × 64 is 44.8, so 45 frames, and 0.05 s × 64 is 3.2, so
    // 4. This stops at frame 45, one short of the ads object.
    Frame(44);
    EXPECT_FALSE(Ads::Ads::Exists());
    Frame(1);
    EXPECT_TRUE(Ads::Ads::Exists());
    EXPECT_FALSE(Global::Exists());
    Frame(1);
    EXPECT_TRUE(Global::Exists());
    Frame(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Boot");
    Frame(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Lobby");
    EXPECT_TRUE(LoadingScript::IsLoadingFinished);
    Frame(2);
    ExpectAppObjectsOnce();  // the lobby's fallback finds loading finished and makes nothing
}

TEST_F(Startup, OpeningAMapDirectlyMakesEachAppObjectOnce) {
    // No frame is run before the first check, so the app objects must exist as soon as Boot
    // returns.
    Loop->Boot("Map");
    ExpectAppObjectsOnce();
    SceneManager::LoadScene("Lobby");
    Frame(2);
    SceneManager::LoadScene("Map");
    Frame(2);
    ExpectAppObjectsOnce();
}

TEST_F(Startup, ResolutionShareLowersTheScreenOnlyBelowOne) {
    struct Case {
        float Share;
        int Width, Height;
        bool FullScreen;
    };
    // A share of 0.5 turns 2400 × 1080 into 1200 × 540 and switches to full screen. At 1.0 and 1.5
    // neither size nor mode changes.
    for (Case c : {Case{0.5f, 1200, 540, true}, Case{1.0f, 2400, 1080, false}, Case{1.5f, 2400, 1080, false}}) {
        // Both caches are dropped before the file is rewritten, or the new share could be hidden
        // by settings already loaded.
        AssetsManager::Reset();
        engine::Content::ClearCache();
        Write("GameSettings.json",
              R"({"$type": "GameSettings", "ScreenResolutionPercent": )" + std::to_string(c.Share) + "}");
        Screen::SetResolution(2400, 1080, false);
        Source->Add("Plain", nullptr);
        Loop->Boot("Plain");
        Global* global = Global::Instance();
        Frame();
        EXPECT_EQ(Screen::Width(), c.Width) << c.Share;
        EXPECT_EQ(Screen::Height(), c.Height) << c.Share;
        EXPECT_EQ(Screen::FullScreen(), c.FullScreen) << c.Share;
        // The Global object outlives its scene, so it is destroyed here to let the next case make
        // one that applies its own share.
        Object::DestroyImmediate(global->GetGameObject());
    }
}

TEST_F(Startup, RegainingFocusResumesUnlessAPopupIsOpen) {
    struct Case {
        bool WithManager;
        bool PopupOpen;
        float ScaleAfterFocus;
    };
    for (Case c : {Case{true, true, 0.0f}, Case{true, false, 1.0f}, Case{false, false, 1.0f}}) {
        Source->Add("Ui", [&](Scene& s) {
            if (!c.WithManager) return;
            GameObject* canvas = GameObject::Create("canvas", &s);
            UIMain* ui = canvas->AddComponent<UIMain>();
            if (c.PopupOpen) ui->openUI.push_back(ObjRef<UIComponent>(canvas->AddComponent<Popup>()));
            GameObject::Create("stopper", &s)->AddComponent<GameStopper>();
        });
        Loop->Boot("Ui");
        Frame();  // the stopper applies its rule when it starts, even without a change notice
        EXPECT_EQ(Time::TimeScale(), c.PopupOpen ? 0.0f : 1.0f);
        EXPECT_EQ(GameStopper::CanStopGame(), c.PopupOpen);
        // Time is stopped by hand so that a resume on regained focus shows up as a change from 0
        // to 1.
        Time::SetTimeScale(0.0f);
        Application::SimulateFocus(false);
        Application::SimulateFocus(true);
        EXPECT_EQ(Time::TimeScale(), c.ScaleAfterFocus) << c.WithManager << c.PopupOpen;
        Time::SetTimeScale(1.0f);
        if (c.WithManager) {
            // Closing the popup and announcing it lets time run again.
            UIMain* ui = UIMain::Instance();
            ui->openUI.clear();
            // Emptying the list alone tells nobody; the stopper reacts to this notice.
            ui->OnUIChange.Invoke();
            EXPECT_EQ(Time::TimeScale(), 1.0f);
        }
        // The old loop is destroyed before the new one is built, then the step, scene source and
        // startup hook are set up again for the next case.
        Loop.reset();
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(engine::test::kFrame);
        SceneManager::AddSource(Source);
        Application::AddStartupHook(&LoadingManager::Initialization);
    }
}
