/*
 * Drives the screen manager frame by frame and checks the order of a screen's life: creation by
 * Get, Show, the optional animation, OnShow, Hide, OnHide, leaving the open list, the change
 * notice and destruction. Screens append their callbacks with the frame number to ScreenTrace, and
 * tests compare those entries with the frame noted before the call. An animation takes 32 frames
 * of real time and its callback follows in the 33rd, which is why f + 33 recurs. Time scale, black
 * image and fade group are read between the steps.
 */
#include "game/frame/ui/UITestSupport.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/frame/Facade.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class ScreenManager : public UITest {
protected:
    std::string Describe(const ObjRef<GameObject>& object) {
        // Called inside the change notice, so the string freezes the state at that moment: whether
        // a TestPopup is still listed as open, whether the object still exists, and whether time
        // runs at scale 1. This proves the order of the steps, which the end state alone could
        // not.
        return std::string("open=") + (UI->IsOpen<TestPopup>() ? "1" : "0") +
               " alive=" + (object ? "1" : "0") + " scale=" + (Time::TimeScale() == 1.0f ? "1" : "0");
    }
};

}  // namespace

TEST_F(ScreenManager, AnAnimatedPopupIsOpenAtOnceStopsTimeAndShowsAfterTheAnimationPlusAFrame) {
    BootUI({MakeTemplate<TestPopup>("Popup")});
    const int64_t f = Time::FrameCount();
    TestPopup* popup = Facade::UI()->Get<TestPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Show();
    EXPECT_TRUE(UI->IsAnyPopups());
    EXPECT_TRUE(UI->IsOpen<TestPopup>());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(BlackImageOn());
    EXPECT_FLOAT_EQ(UI->blackImage->color.a, 0.001f);
    const CanvasGroup* group = popup->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Show itself puts the popup at the start of the animation, within the same frame, so it is
    // not seen at full size before the first step.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(popup->GetTransform()->LocalScale(), glm::vec3(0.0f));

    // Real time goes on while the game time stands: halfway after 16 frames.
    Frame(16);
    // Progress is linear in frames: 16 / 32 = 0.5 for both fade and scale.
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(popup->GetTransform()->LocalScale().x, 0.5f);
    // The progress reaches 1 in the 32nd frame after the call (0.5 s); the black image goes off
    // then, and OnShow follows one frame later.
    Frame(15);
    EXPECT_TRUE(BlackImageOn());
    EXPECT_FLOAT_EQ(popup->GetTransform()->LocalScale().x, 31.0f / 32.0f);
    Frame(1);
    EXPECT_FALSE(BlackImageOn());
    EXPECT_TRUE(ScreenTrace.empty());
    EXPECT_EQ(popup->GetTransform()->LocalScale(), glm::vec3(1.0f));
    Frame(1);
    ASSERT_EQ(ScreenTrace.size(), 1u);
    EXPECT_EQ(ScreenTrace[0], popup->Name() + ".OnShow@" + std::to_string(f + 33));
    // The first notice came from Show itself, the second comes with the end of the show.
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(popup->GetComponent<CanvasGroup>(), nullptr);  // the manager's fade is gone again
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(popup->GetTransform()->Parent(), UI->uiHolderPopup.Get());
}

TEST_F(ScreenManager, HidingAnAnimatedPopupRunsOnHideThenLeavesTheListThenNotifiesThenDestroys) {
    BootUI({MakeTemplate<TestPopup>("Popup")});
    TestPopup* popup = UI->Get<TestPopup>();
    popup->Show();
    // The show needs 33 frames; 40 leave a margin, so the hide starts from a settled popup.
    Frame(40);
    ScreenTrace.clear();
    // The reference turns false once the object is destroyed, so it can still be asked when the
    // raw popup pointer is no longer valid.
    ObjRef<GameObject> object(popup->GetGameObject());
    std::vector<std::string> seen;
    UI->OnUIChange.Add([&] { seen.push_back(Describe(object)); });
    const int64_t f = Time::FrameCount();
    popup->Hide();
    EXPECT_TRUE(UI->IsOpen<TestPopup>());  // open until the hide completes
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // These 32 frames only finish the animation; OnHide and all that follows it wait for the next
    // frame.
    Frame(32);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(ScreenTrace.empty());
    EXPECT_TRUE(object);
    Frame(1);
    ASSERT_EQ(ScreenTrace.size(), 1u);
    EXPECT_EQ(ScreenTrace[0], "Popup(Clone).OnHide@" + std::to_string(f + 33));
    // OnHide came first, then the notice after the screen left the list, then the destroy (at
    // the end of that same frame).
    EXPECT_EQ(seen, (std::vector<std::string>{"open=0 alive=1 scale=1"}));
    EXPECT_FALSE(object);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // A new request makes a new copy.
    TestPopup* again = UI->Get<TestPopup>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(ObjRef<GameObject>(again->GetGameObject()), object);
}

TEST_F(ScreenManager, HidingAPopupWithoutAnimationLetsTimeRunAtOnce) {
    BootUI({MakeTemplate<TestPopup>("Popup")}, [](UIMain& ui) { ui.animatePopup = false; });
    TestPopup* popup = UI->Get<TestPopup>();
    popup->Show();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ScreenTrace.clear();
    ObjRef<GameObject> object(popup->GetGameObject());
    std::vector<std::string> seen;
    UI->OnUIChange.Add([&] { seen.push_back(Describe(object)); });
    const int64_t f = Time::FrameCount();
    popup->Hide();
    // Without an animation the whole sequence runs inside Hide, so the entry carries frame f
    // itself. The notice already sees scale=1, which means time is released before the listeners
    // are called.
    EXPECT_EQ(ScreenTrace, (std::vector<std::string>{"Popup(Clone).OnHide@" + std::to_string(f)}));
    EXPECT_EQ(seen, (std::vector<std::string>{"open=0 alive=1 scale=1"}));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(object);  // destroyed with the frame's deferred destroys
    Frame();
    EXPECT_FALSE(object);
}

TEST_F(ScreenManager, HidingDuringTheShowAnimationSkipsOnShowAndStartsFromTheCurrentAlpha) {
    BootUI({MakeTemplate<TestPopup>("Popup")});
    TestPopup* popup = UI->Get<TestPopup>();
    ObjRef<GameObject> object(popup->GetGameObject());
    popup->Show();
    Frame(8);
    const CanvasGroup* group = popup->GetComponent<CanvasGroup>();
    // 8 of 32 frames: 0.25.
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    const int64_t f = Time::FrameCount();
    popup->Hide();
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 0.25f);
    EXPECT_FLOAT_EQ(popup->GetTransform()->LocalScale().x, 0.25f);
    Frame(16);
    // The hide takes its full 32 frames from wherever it starts rather than ending sooner, so
    // halfway it stands at 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 0.125f);
    Frame(40);
    ASSERT_EQ(ScreenTrace.size(), 1u);  // no OnShow ever
    EXPECT_EQ(ScreenTrace[0], "Popup(Clone).OnHide@" + std::to_string(f + 33));
    EXPECT_FALSE(object);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(BlackImageOn());
}

// With only one of scale and fade animated, a hide that interrupts the show goes on from where
// that one stopped; the other stays untouched (the fade group the show added keeps alpha 1).
struct OneChannel {
    bool AnimateScale;
    const char* Name;
    // GoogleTest finds this through argument-dependent lookup and prints the name in place of the
    // struct's raw bytes.
    friend void PrintTo(const OneChannel& c, std::ostream* out) { *out << c.Name; }
};
// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// beside the one UITest already derives from.
class InterruptedOneChannelPopup : public game::test::UITest,
                                   public ::testing::WithParamInterface<OneChannel> {};

TEST_P(InterruptedOneChannelPopup, GoesOnFromItsCurrentValue) {
    const bool animateScale = GetParam().AnimateScale;
    BootUI({MakeTemplate<TestPopup>("Popup")}, [&](UIMain& ui) {
        ui.animateScale = animateScale;
        ui.animateAlpha = !animateScale;
    });
    TestPopup* popup = UI->Get<TestPopup>();
    ObjRef<GameObject> object(popup->GetGameObject());
    popup->Show();
    Frame(16);
    // These lambdas go through the popup on each call, so they hold only while it lives; none is
    // called after the last Frame below, which destroys it.
    auto scale = [&] { return popup->GetTransform()->LocalScale().x; };
    auto alpha = [&] { return popup->GetComponent<CanvasGroup>()->alpha; };
    auto animated = [&] { return animateScale ? scale() : alpha(); };
    auto still = [&] { return animateScale ? alpha() : scale(); };
    EXPECT_FLOAT_EQ(animated(), 0.5f);
    const int64_t f = Time::FrameCount();
    popup->Hide();
    EXPECT_FLOAT_EQ(animated(), 0.5f);
    EXPECT_FLOAT_EQ(still(), 1.0f);
    Frame(16);
    // Half of the hide's 32 frames are over, so 0.5 has come down to 0.25.
    EXPECT_FLOAT_EQ(animated(), 0.25f);
    EXPECT_FLOAT_EQ(still(), 1.0f);
    // 16 + 17 = 33 frames since Hide: the animation and the one frame after it.
    Frame(17);
    EXPECT_FALSE(object);
    // The show never completed; the hide did, in the usual time.
    EXPECT_EQ(ScreenTrace, (std::vector<std::string>{"Popup(Clone).OnHide@" + std::to_string(f + 33)}));
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(ScreenManager, InterruptedOneChannelPopup,
                         ::testing::Values(OneChannel{true, "ScaleOnly"}, OneChannel{false, "AlphaOnly"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenManager, NormalScreensShowAtOnceUnderTheNormalHolder) {
    BootUI({MakeTemplate<TestScreen>("Window")});
    TestScreen* window = UI->Get<TestScreen>();
    window->Show();
    ASSERT_EQ(ScreenTrace.size(), 1u);
    // Nothing is animated here, so OnShow runs within Show and carries the current frame.
    EXPECT_EQ(ScreenTrace[0], window->Name() + ".OnShow@" + std::to_string(Time::FrameCount()));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(BlackImageOn());
    EXPECT_EQ(window->GetTransform()->Parent(), UI->uiHolder.Get());
    EXPECT_EQ(window->GetComponent<CanvasGroup>(), nullptr);
}

TEST_F(ScreenManager, GetFindsTheOpenScreenOrTheFirstFittingTemplate) {
    // Templates in order: a window, a derived popup, a plain popup.
    TestScreen* windowTemplate = MakeTemplate<TestScreen>("Window");
    // Placed ahead of the plain popup on purpose: both fit a request for TestPopup, so the result
    // shows that the first fitting template wins, not the one whose type matches exactly.
    DerivedPopup* derivedTemplate = MakeTemplate<DerivedPopup>("Derived");
    TestPopup* popupTemplate = MakeTemplate<TestPopup>("Popup");
    BootUI({windowTemplate, derivedTemplate, popupTemplate});

    TestPopup* prefab = nullptr;
    ASSERT_TRUE(UI->TryGetPrefab(prefab));
    EXPECT_EQ(prefab, derivedTemplate);  // the first template that is a TestPopup
    BannerScreen* noBanner = nullptr;
    EXPECT_FALSE(UI->TryGetPrefab(noBanner));
    EXPECT_EQ(noBanner, nullptr);

    TestPopup* popup = UI->Get<TestPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<DerivedPopup*>(popup), nullptr);
    EXPECT_EQ(UI->Get<TestPopup>(), popup);  // the same screen while it is open
    EXPECT_EQ(UI->Get<DerivedPopup>(), popup);
    EXPECT_EQ(popup->GetTransform()->Parent(), UI->uiHolderPopup.Get());
    // A TestScreen is open already (the popup is one): the same object again.
    EXPECT_EQ(UI->Get<TestScreen>(), popup);
    // Get alone puts the new screen into the open list and under its holder; Show is not needed
    // for that. The repeated requests above added no second entry.
    EXPECT_EQ(UI->openUI.size(), 1u);
    EXPECT_TRUE(UI->IsOpen<TestScreen>());
    EXPECT_FALSE(UI->IsOpen<BannerScreen>());
    // Not shown yet: no OnShow and no notice.
    EXPECT_TRUE(ScreenTrace.empty());
    EXPECT_EQ(Changes, 0);
}

TEST_F(ScreenManager, MissingTemplatesAndAMissingManagerGiveAnErrorLineAndNothingHappens) {
    BootUI({MakeTemplate<TestScreen>("Window")});
    {
        LogCapture log;
        EXPECT_EQ(UI->Get<BannerScreen>(), nullptr);
        EXPECT_TRUE(
            log.Has(LogLevel::Error, "UIMain: no screen template of type BannerScreen in this scene"));
        EXPECT_TRUE(UI->openUI.empty());
    }
    TestScreen* window = UI->Get<TestScreen>();
    // With the manager gone the facade gives null, and Show and Hide of a screen must cope with
    // that.
    Object::DestroyImmediate(UI->GetGameObject());
    EXPECT_FALSE(UIMain::IsInit());
    EXPECT_EQ(Facade::UI(), nullptr);
    GameObject* orphan = GameObject::Create("Orphan");
    TestScreen* screen = orphan->AddComponent<TestScreen>();
    (void)window;
    LogCapture log;
    screen->Show();
    screen->Hide();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"UIComponent: no screen manager to show Orphan",
                                        "UIComponent: no screen manager to hide Orphan"}));
    EXPECT_TRUE(ScreenTrace.empty());
    // Lets a frame pass, so that a deferred destroy requested by Hide would have taken effect
    // before the check.
    Frame();
    EXPECT_NE(orphan->GetComponent<TestScreen>(), nullptr);
}

TEST_F(ScreenManager, TheBannerNeedsEveryOpenScreenToAllowIt) {
    BootUI({MakeTemplate<BannerScreen>("Hud"), MakeTemplate<TestPopup>("Popup")});
    EXPECT_TRUE(UI->CanShowBanner());  // nothing open
    UI->Get<BannerScreen>()->Show();
    EXPECT_TRUE(UI->CanShowBanner());
    TestPopup* popup = UI->Get<TestPopup>();
    // The popup has not been shown, but Get has already listed it as open. TestPopup does not
    // override CanShowAdsBanner as BannerScreen does, and one refusal is enough.
    EXPECT_FALSE(UI->CanShowBanner());
    // Without the animation, Hide takes the popup off the list before it returns; otherwise it
    // would count as open for 33 more frames.
    UI->animatePopup = false;
    popup->Hide();
    EXPECT_TRUE(UI->CanShowBanner());
}

TEST_F(ScreenManager, TheStartScreenOpensWhenTheSceneStartsAndASecondManagerStaysIdle) {
    TestScreen* hud = MakeTemplate<TestScreen>("Hud");
    BootUI({hud}, [&](UIMain& ui) {
        ui.startUI = hud;
        // The rival sits in the same scene with the same start screen. If it acted too, there
        // would be a second OnShow entry.
        GameObject* second = GameObject::Create("Second", ui.GetGameObject()->GetScene());
        UIMain* other = second->AddComponent<UIMain>();
        other->startUI = hud;
    });
    ASSERT_EQ(UI->openUI.size(), 1u);
    EXPECT_EQ(UI->openUI[0]->GetTransform()->Parent(), UI->uiHolder.Get());
    EXPECT_EQ(UI->GetGameObject()->Name(), "Canvas");
    ASSERT_EQ(ScreenTrace.size(), 1u);  // only the first manager opened it
    EXPECT_EQ(ScreenTrace[0], UI->openUI[0]->Name() + ".OnShow@1");
}

TEST_F(ScreenManager, TheFirstAnimationToFinishSwitchesTheBlackImageOff) {
    BootUI({MakeTemplate<TestPopup>("Popup"), MakeTemplate<TestScreen>("Window")});
    TestPopup* first = UI->Get<TestPopup>();
    first->Show();
    Frame(8);
    // A second popup object animating beside the first (made from the same template by hand).
    UIComponent* second = Instantiate(first, UI->uiHolderPopup.Get());
    // Get would hand back the popup that is already open, so the copy is entered into the open
    // list by hand before it is shown.
    UI->openUI.emplace_back(second);
    UI->Show(second);
    // 8 + 23 = 31 frames for the first popup, one short of its end.
    Frame(23);
    EXPECT_TRUE(BlackImageOn());
    Frame(1);  // 32 frames: the first one's progress is done
    EXPECT_FALSE(BlackImageOn());
    // The second popup began 8 frames later and stands at 24 of 32, yet the shared black image is
    // already off.
    EXPECT_NE(second->GetComponent<CanvasGroup>(), nullptr);  // still animating
    // 24 + 20 = 44 frames, past the 33 the second popup needs for its OnShow.
    Frame(20);
    EXPECT_EQ(second->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(ScreenTrace.size(), 2u);
}

TEST_F(ScreenManager, WaypointMarkersGoUnderTheirHolderOrTheManager) {
    BootUI({});
    // BootUI sets no marker holder, so the manager's own transform stands in.
    EXPECT_EQ(UI->WaypointMarkersHolder(), UI->GetTransform());
    UI->_waypointMarkersHolder = UI->uiHolder;
    EXPECT_EQ(UI->WaypointMarkersHolder(), UI->uiHolder.Get());
    EXPECT_EQ(UI->Canvas(), UI->GetComponent<engine::Canvas>());
}
