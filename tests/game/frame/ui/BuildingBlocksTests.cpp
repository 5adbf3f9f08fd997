/*
 * Drives small UI and world components frame by frame and compares positions, colours, texts and
 * recorded calls with values worked out by hand. The fixture writes the settings that the floating
 * texts use, boots a UI and keeps its canvas object; the tests build their objects in code or from
 * a template and advance time with Frame. The expected numbers rest on 64 frames per second, so an
 * effect of 0.5 s takes 32 frames. Setting the time scale to zero separates what follows game time
 * from what follows real time.
 */
#include "game/frame/ui/UITestSupport.h"

#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInput.h"
#include "game/frame/ui/ActivateView.h"
#include "game/frame/ui/AnimBackground.h"
#include "game/frame/ui/Billboard.h"
#include "game/frame/ui/ButtonHold.h"
#include "game/frame/ui/FPSCounter.h"
#include "game/frame/ui/FlyText.h"
#include "game/frame/ui/SwitchToggle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class Blocks : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Written before the boot so that the first read of the settings finds it. A test that
        // rewrites it later has to drop the cached copies first.
        Write("GameSettings.json",
              R"({"$type": "GameSettings", "flyTextTime": 0.5, "flyTextStartY": 1, "flyTextOffsetY": 2,
                  "flyTextDistScaleMod": 0.05})");
        BootUI({});
        Canvas = UI->GetGameObject();
    }
    Camera* MakeCamera(glm::vec3 position, glm::vec3 euler = {}) {
        GameObject* o = GameObject::Create("Camera");
        // The components are never handed a camera; the tag is what marks this one as the main
        // camera.
        o->SetTag(Camera::MainCameraTag);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    FlyText* MakeFlyText(bool active = true) {
        GameObject* o = GameObject::Create("Fly");
        // Switched before the component is added, so an inactive text has never been active with
        // its FlyText.
        o->SetActive(active);
        o->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
        FlyText* fly = o->AddComponent<FlyText>();
        fly->canvasGroup = o->AddComponent<CanvasGroup>();
        // Over a progress p from 0 to 1 the size is 1 + 2p and the alpha is 1 - p; the expected
        // values in the tests use these formulas.
        fly->sizeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
        fly->colorCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        return fly;
    }
    GameObject* Canvas = nullptr;
};

// Notes each step together with the object's active state at that moment, which shows whether a
// step runs before or after the object is switched.
class RecordingView : public ActivateView {
public:
    std::vector<std::string>* Trace = nullptr;
    // Sets the base class's flag directly, so it has to be called before the object wakes.
    void ShownAtStart(bool shown) { _isShow = shown; }
    void OnInit() override { Record("OnInit"); }
    void OnShow() override { Record("OnShow"); }
    void OnHide() override { Record("OnHide"); }

private:
    void Record(const char* step) {
        if (Trace) Trace->push_back(std::string(step) + (GetGameObject()->ActiveSelf() ? " on" : " off"));
    }
};

}  // namespace

TEST_F(Blocks, FlyTextRisesScalesWithTheCameraDistanceFadesAndRemovesItself) {
    struct Case {
        bool ScaleOnDistance;
        bool Custom;
        float StartY, OffsetY;  // the rise in use
    };
    for (Case c :
         {Case{true, false, 1.0f, 2.0f}, Case{false, false, 1.0f, 2.0f}, Case{false, true, 0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.ScaleOnDistance << c.Custom);
        Camera* camera = MakeCamera({0.0f, 0.0f, -30.0f});
        FlyText* fly = MakeFlyText();
        fly->IsCustomMovement = c.Custom;
        // These two values are set in each case but count only with custom movement; the other
        // cases must use 1 and 2 from the settings.
        fly->FlyTextStartY = 0.5f;
        fly->FlyTextOffsetY = 1.0f;
        // The reference turns false once the object is destroyed, so it can still be asked when
        // the raw pointers may no longer be used.
        ObjRef<GameObject> object(fly->GetGameObject());
        Transform* t = fly->GetTransform();
        fly->Show(c.ScaleOnDistance);
        // k is the number of frames since Show. The calls add the differences 8, 8 and 15, and 32
        // frames make the whole flight. At k = 0 no frame has run, so Show itself must apply the
        // starting values.
        for (int k : {0, 8, 16, 31}) {
            if (k > 0) Frame(k == 8 ? 8 : (k == 16 ? 8 : 15));
            const float p = k / 32.0f;
            const float y = c.StartY + c.OffsetY * p;
            EXPECT_FLOAT_EQ(t->LocalPosition().y, y) << k;
            EXPECT_FLOAT_EQ(t->LocalPosition().z, 10.0f) << k;
            // The camera stands at z = -30 and the text at z = 10, so they are 40 apart in depth
            // and y in height. At the start y is 1, which gives sqrt(1601) * 0.05, or about
            // 2.0006, as the factor on top of the size curve.
            const float d = c.ScaleOnDistance ? std::sqrt(y * y + 40.0f * 40.0f) * 0.05f : 1.0f;
            EXPECT_NEAR(t->LocalScale().x, (1.0f + 2.0f * p) * d, 1e-4f) << k;
            EXPECT_FLOAT_EQ(fly->canvasGroup->alpha, 1.0f - p) << k;
        }
        Frame();  // progress 1, then the object goes at the end of the frame
        EXPECT_FALSE(object);
        // The next case makes its own camera, and two main cameras would leave it open which one
        // is measured.
        Object::DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(Blocks, FlyTextStandsWhileTheGameTimeStopsAndDoesNothingWhenInactive) {
    FlyText* fly = MakeFlyText();
    fly->Show(false);
    Frame(8);
    Time::SetTimeScale(0.0f);
    Frame();  // still applies the time counted before the pause
    const float y = fly->GetTransform()->LocalPosition().y;
    // Longer than the whole flight of 32 frames, so a text running on real time would have moved
    // on and gone.
    Frame(40);
    EXPECT_EQ(fly->GetTransform()->LocalPosition().y, y);
    // About 8 of 32 frames are done, which is a height near 1 + 2 * 0.25 = 1.5, well short of the
    // end at 3.
    EXPECT_LT(y, 2.0f);
    Time::SetTimeScale(1.0f);

    FlyText* idle = MakeFlyText(false);
    ObjRef<GameObject> object(idle->GetGameObject());
    idle->Show(true);
    Frame(40);
    // Show on an inactive object neither moves it to the starting height nor removes it after the
    // flight time.
    EXPECT_TRUE(object);
    EXPECT_EQ(idle->GetTransform()->LocalPosition(), glm::vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(Blocks, ActivateViewCallsItsStepsInOrder) {
    std::vector<std::string> trace;
    auto make = [&](bool shownAtStart) {
        GameObject* o = GameObject::Create("View");
        // The object stays off while the component is added, so the trace and the starting flag
        // are in place before it wakes.
        o->SetActive(false);
        RecordingView* view = o->AddComponent<RecordingView>();
        view->Trace = &trace;
        view->ShownAtStart(shownAtStart);
        o->SetActive(true);  // wakes now
        return view;
    };
    RecordingView* hidden = make(false);
    // A view that starts hidden switches its object off first, then calls OnHide, and OnInit comes
    // last.
    EXPECT_EQ(trace, (std::vector<std::string>{"OnHide off", "OnInit off"}));
    EXPECT_FALSE(hidden->IsShow());
    trace.clear();
    hidden->Show();
    hidden->Show();  // already shown: no second OnShow
    // The object is already on when OnShow runs, so an override can rely on it being active.
    EXPECT_EQ(trace, (std::vector<std::string>{"OnShow on"}));
    trace.clear();
    hidden->Hide();
    hidden->Hide();  // hidden again: OnHide again
    EXPECT_EQ(trace, (std::vector<std::string>{"OnHide off", "OnHide off"}));
    EXPECT_FALSE(hidden->IsShow());

    trace.clear();
    RecordingView* shown = make(true);
    // A view that starts shown gets OnInit only, without a call to OnShow.
    EXPECT_EQ(trace, (std::vector<std::string>{"OnInit on"}));
    EXPECT_TRUE(shown->IsShow());
}

TEST_F(Blocks, UIPanelShowsItsPrefixBeforeTheText) {
    GameObject* o = Child(Canvas, "Panel");
    Text* label = Child(o, "Label")->AddComponent<Text>();
    UIPanel* panel = o->AddComponent<UIPanel>();
    panel->_text = label;
    panel->_textPrefix = "x";
    panel->SetText("12");
    // The two texts are joined without a separator.
    EXPECT_EQ(label->text, "x12");
}

namespace {

struct SwitchRig {
    SwitchToggle* Switch = nullptr;
    Toggle* TheToggle = nullptr;
    RectTransform* Handle = nullptr;
    Image* HandleImage = nullptr;
    Image* Background = nullptr;
    std::vector<bool> Reported;
};

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f}, kGreen{0.0f, 1.0f, 0.0f, 1.0f}, kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Builds a toggle with a background and a handle at handleAt, which becomes the "off" place; the
// "on" place is its mirror about the middle. The rig must outlive the switch's callback, which
// writes into it by reference.
void BuildSwitch(GameObject* parent, glm::vec2 handleAt, SwitchRig& rig) {
    GameObject* root = GameObject::Create("Switch", parent->GetScene());
    root->GetTransform()->SetParent(parent->GetTransform(), false);
    rig.TheToggle = root->AddComponent<Toggle>();
    rig.Switch = root->AddComponent<SwitchToggle>();
    GameObject* back = GameObject::Create("Background", parent->GetScene());
    back->GetTransform()->SetParent(root->GetTransform(), false);
    rig.Background = back->AddComponent<Image>();
    // Set before Init, because Init reads the present colours as the ones for "off". The handle's
    // image is left at its default white for the same purpose.
    rig.Background->color = kGrey;
    GameObject* handle = GameObject::Create("Handle", parent->GetScene());
    handle->GetTransform()->SetParent(root->GetTransform(), false);
    rig.Handle = handle->AddComponent<RectTransform>();
    rig.Handle->SetAnchoredPosition(handleAt);
    rig.HandleImage = handle->AddComponent<Image>();
    rig.Switch->_handleImage = rig.HandleImage;
    rig.Switch->_backgroundImage = rig.Background;
    rig.Switch->_handleActiveColor = kGreen;
    rig.Switch->_backgroundActiveColor = kBlue;
    // Comes last, once the handle's place, the images and the active colours are all set.
    rig.Switch->Init(false, [&rig](bool on) { rig.Reported.push_back(on); });
}

}  // namespace

TEST_F(Blocks, SwitchToggleSlidesOnRealTimeAndASwitchBackHalfwayTakesHalfTheTime) {
    SwitchRig rig;
    BuildSwitch(Canvas, {-20.0f, 0.0f}, rig);
    EXPECT_EQ(rig.Handle->AnchoredPosition(), glm::vec2(-20.0f, 0.0f));
    EXPECT_EQ(rig.HandleImage->color, Color{});  // white: the default read at Init
    EXPECT_EQ(rig.Background->color, kGrey);
    EXPECT_TRUE(rig.Reported.empty());

    Time::SetTimeScale(0.0f);  // the switch ignores the time scale
    rig.TheToggle->SetIsOn(true);
    EXPECT_EQ(rig.Reported, (std::vector<bool>{true}));
    // Half of the 32 frames: -20 + 40 * 16 / 32 = 0.
    Frame(16);
    EXPECT_FLOAT_EQ(rig.Handle->AnchoredPosition().x, 0.0f);
    // Back halfway: 20 of 40 units to go, so half of 0.5 s.
    rig.TheToggle->SetIsOn(false);
    EXPECT_EQ(rig.Reported, (std::vector<bool>{true, false}));
    // The way back is 16 frames for 20 units, so 8 frames bring the handle to -10. After 15 it is
    // still short of the end, and the 16th gets it there.
    Frame(8);
    EXPECT_FLOAT_EQ(rig.Handle->AnchoredPosition().x, -10.0f);
    Frame(7);
    EXPECT_GT(rig.Handle->AnchoredPosition().x, -20.0f);
    Frame(1);
    EXPECT_FLOAT_EQ(rig.Handle->AnchoredPosition().x, -20.0f);
    EXPECT_EQ(rig.Background->color, kGrey);
    EXPECT_EQ(TweenEngine::Main().CountOf(rig.HandleImage), 0);

    // A full switch takes the whole time and ends on the mirror place with the active colours.
    rig.TheToggle->SetIsOn(true);
    // One frame before the end the handle is at -20 + 40 * 31 / 32 = 18.75.
    Frame(31);
    EXPECT_LT(rig.Handle->AnchoredPosition().x, 20.0f);
    Frame(1);
    EXPECT_EQ(rig.Handle->AnchoredPosition(), glm::vec2(20.0f, 0.0f));
    EXPECT_EQ(rig.HandleImage->color, kGreen);
    EXPECT_EQ(rig.Background->color, kBlue);
    rig.TheToggle->SetIsOn(true);  // no change: no report
    // The three reports are on, off and on again.
    EXPECT_EQ(rig.Reported.size(), 3u);
}

TEST_F(Blocks, SwitchToggleWithAHandleOnTheMiddleSwitchesAtOnceWithoutDividingByZero) {
    SwitchRig rig;
    BuildSwitch(Canvas, {0.0f, 0.0f}, rig);
    // The mirror of 0 is 0, so the whole way has no length and the share still to go would be 0 /
    // 0. Place and colours must be final after one frame, with no tween left running.
    rig.TheToggle->SetIsOn(true);
    Frame();
    EXPECT_EQ(rig.Handle->AnchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rig.HandleImage->color, kGreen);
    EXPECT_EQ(rig.Background->color, kBlue);
    EXPECT_EQ(TweenEngine::Main().ActiveCount(), 0u);
}

TEST_F(Blocks, SwitchToggleAddsItsHandlerOnceAndRemovesItWhenDestroyed) {
    SwitchRig rig;
    BuildSwitch(Canvas, {-20.0f, 0.0f}, rig);
    int calls = 0;
    // BuildSwitch has already called Init once. The second call must leave a single handler on the
    // toggle, and the new callback is the one that gets the change.
    rig.Switch->Init(false, [&](bool) { ++calls; });
    EXPECT_EQ(rig.TheToggle->onValueChanged.ListenerCount(), 1u);
    rig.TheToggle->SetIsOn(true);
    EXPECT_EQ(calls, 1);
    // Only the switch component goes; the toggle lives on and would call into a destroyed object
    // if the handler stayed.
    Object::DestroyImmediate(rig.Switch);
    EXPECT_EQ(rig.TheToggle->onValueChanged.ListenerCount(), 0u);
    rig.TheToggle->SetIsOn(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(Blocks, ButtonHoldCallsOnPressAndOnRelease) {
    GameObject* marker = GameObject::Create("Marker");
    GameObject* button = Child(Canvas, "Hold");
    button->AddComponent<RectTransform>();  // 100 x 100 in the middle of the 800 x 600 canvas
    button->AddComponent<Image>();
    ButtonHold* hold = button->AddComponent<ButtonHold>();
    // Makes a bool argument for an authored call; the kind has to match the field that carries the
    // value.
    auto flag = [](bool value) {
        CallArg arg;
        arg.ArgKind = MethodArg::Kind::Bool;
        arg.BoolValue = value;
        return arg;
    };
    // A press switches the marker off and a release switches it on, so its state tells which of
    // the two ran last.
    hold->OnButtonDown.Add(ObjRef<Object>(marker), "SetActive", flag(false));
    hold->OnButtonUp.Add(ObjRef<Object>(marker), "SetActive", flag(true));
    UIInput::PointerDown(0, {400.0f, 300.0f});
    EXPECT_FALSE(marker->ActiveSelf());
    // 200 units right of the centre, while the button reaches only 50 units to each side.
    UIInput::PointerMove(0, {600.0f, 300.0f});
    UIInput::PointerUp(0, {600.0f, 300.0f});  // released elsewhere: still a release
    EXPECT_TRUE(marker->ActiveSelf());
    // The marker is on at this point, so a press wrongly taken by the button would switch it off.
    UIInput::PointerDown(1, {10.0f, 10.0f});  // not on the button
    EXPECT_TRUE(marker->ActiveSelf());
    UIInput::PointerUp(1, {10.0f, 10.0f});
}

TEST_F(Blocks, AnimBackgroundScrollsItsTextureOnScaledTime) {
    GameObject* o = Child(Canvas, "Back");
    RawImage* image = o->AddComponent<RawImage>();
    AnimBackground* back = o->AddComponent<AnimBackground>();
    back->animBackground = image;
    Frame();  // starts; its first update moves it by one frame
    // The start is read after the first update, so the frames that follow are measured without it.
    const UIRect start = image->uvRect;
    // 64 frames are one second, so the differences below are the speeds per second. Only the
    // offset moves; the size of the rectangle stays 1 by 1.
    Frame(64);
    EXPECT_NEAR(image->uvRect.x - start.x, -0.3f, 1e-5f);
    EXPECT_NEAR(image->uvRect.y - start.y, 0.3f, 1e-5f);
    EXPECT_EQ(image->uvRect.Size(), glm::vec2(1.0f, 1.0f));
    Time::SetTimeScale(0.0f);
    const UIRect paused = image->uvRect;
    Frame(10);
    EXPECT_EQ(image->uvRect, paused);
}

TEST_F(Blocks, BillboardFollowsTheMainCameraAndFindsANewOne) {
    Camera* first = MakeCamera({0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 0.0f});
    GameObject* label = GameObject::Create("Label");
    label->AddComponent<Billboard>();
    Frame();
    // Compared as an angle with a small tolerance, since the rotations go through float
    // arithmetic.
    EXPECT_LT(Quat::Angle(label->GetTransform()->Rotation(), Quat::Euler(10.0f, 20.0f, 0.0f)), 0.01f);
    Object::DestroyImmediate(first->GetGameObject());
    // This frame runs without a main camera: the label must get through it and then pick up the
    // new camera by itself.
    Frame();
    MakeCamera({0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f});
    Frame();
    EXPECT_LT(Quat::Angle(label->GetTransform()->Rotation(), Quat::Euler(0.0f, 90.0f, 0.0f)), 0.01f);
}

TEST_F(Blocks, FPSCounterCountsTheLastSecondOfRealTimeAlsoWhileTheGameIsPaused) {
    GameObject* o = Child(Canvas, "Fps");
    FPSCounter* fps = o->AddComponent<FPSCounter>();
    // The counter gets no reference to this text, which is added only after it, so it has to find
    // its child later.
    Text* label = Child(o, "Label")->AddComponent<Text>();
    Frame(100);
    // Stamps lie 1/64 s apart, so a window of one second with both ends holds 64 + 1 = 65 of them.
    EXPECT_EQ(label->text, "65");  // frames stamped within the last second, both ends included
    Time::SetTimeScale(0.0f);
    Frame(200);
    EXPECT_EQ(label->text, "65");
    // After 300 frames only the stamps within the window are kept, so the list does not grow with
    // the run time.
    EXPECT_EQ(fps->timers.size(), 65u);
}

TEST_F(Blocks, TheSettingsNameTheFloatingTextTemplatesAndACopyFliesAndGoes) {
    // The rise goes from 0 to 40 by custom movement, and the canvas group is found through the
    // object's own id.
    Write("UI/Hint.json", R"({"id": "hint", "name": "Hint",
        "components": [{"$type": "CanvasGroup"},
                       {"$type": "FlyText", "canvasGroup": {"$obj": "hint", "$comp": "CanvasGroup"},
                        "IsCustomMovement": true, "FlyTextStartY": 0, "FlyTextOffsetY": 40,
                        "colorCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}]})");
    // Both settings name the same template, one as its FlyText and the other as the whole object.
    Write("GameSettings.json", R"({"$type": "GameSettings", "flyTextTime": 0.5,
        "SelectAnotherObjectFlyTextPrefab": {"$template": "UI/Hint", "$comp": "FlyText"},
        "flyTextPrefab": {"$template": "UI/Hint"}})");
    // The settings written in SetUp may already be held in memory, so both stores are dropped
    // before the new file is read.
    AssetsManager::Reset();
    Content::ClearCache();
    const GameSettings& settings = Facade::Settings();
    ASSERT_TRUE(settings.SelectAnotherObjectFlyTextPrefab);
    EXPECT_EQ(settings.flyTextPrefab.Get(), settings.SelectAnotherObjectFlyTextPrefab->GetGameObject());
    FlyText* hint = Instantiate(settings.SelectAnotherObjectFlyTextPrefab.Get(), Canvas->GetTransform());
    ASSERT_NE(hint, nullptr);
    ObjRef<GameObject> object(hint->GetGameObject());
    hint->Show(false);
    Frame(16);
    // 16 of 32 frames: 0 + 40 * 0.5 = 20, and the alpha is 1 - 0.5.
    EXPECT_FLOAT_EQ(hint->GetTransform()->LocalPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(hint->canvasGroup->alpha, 0.5f);
    Frame(16);
    // The flight is over after 32 frames, so from here on only the reference may be asked and not
    // the raw pointer.
    EXPECT_FALSE(object);
}
