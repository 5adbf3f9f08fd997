// Designer-wired view actions: a button click shows or hides an object or pulses its scale; the
// scale settings come custom, from the named table or from the default; a broken holder is told
// of once and does nothing.
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "game/GameTestSupport.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/viewactions/ViewActionHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace game::ViewActions;

namespace {

// Both keys have a tangent of 1, so the value equals the time: half way through a pulse the scale
// is half way to its target.
const char* kLinear = R"({"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
    {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})";

// Fixture for holders on a canvas. Tests build a button, attach a trigger and an action with Hold,
// run a frame so that the holder binds to the click, and only then press.
class ViewActionsTest : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The settings file is in place, with the debug cheat off, before the scene boots.
        WriteSettings(false);
        BootEmpty();
        Canvas = GameObject::Create("Canvas");
    }
    void TearDown() override {
        // The time scale is global, so it is put back here even when a failed ASSERT left a test
        // early with the game stopped.
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    // Writes settings in which each source has its own target scale: 3 for the default and 2 for
    // the ButtonPulse row. A test can tell from To.x alone which of the two was used.
    void WriteSettings(bool debug) {
        Write("GameSettings.json", std::string(R"({"$type": "GameSettings",
            "CheatsSettings": {"$type": "CheatsSettings", "IsDebugViewActionHolder": )") +
                                       (debug ? "true" : "false") + R"(},
            "DefaultData": {"To": [3, 3, 3], "Time": 1, "Curve": )" +
                                       kLinear + R"(},
            "ScaleUpDataTypes": [{"Id": "ButtonPulse", "Data": {"To": [2, 2, 2], "Time": 0.5, "Curve": )" +
                                       kLinear + "}}]}");
        Content::ClearCache();  // read the file again, not the settings loaded before
        // Dropped together with the content cache, so that a test may call this again in mid-run
        // and have the new flag take effect.
        AssetsManager::Reset();
    }
    GameObject* Child(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        // The parent matters beyond layout: the logged path "/Canvas/HelpButton" comes from it.
        o->GetTransform()->SetParent(Canvas->GetTransform(), false);
        return o;
    }
    Button* MakeButton(const std::string& name) { return Child(name)->AddComponent<Button>(); }
    // A holder on the button's object, fired by its clicks.
    ViewActionHolder* Hold(Button* button, std::unique_ptr<ViewActionData> data) {
        // The holder is added first and its parts are filled in afterwards. Binding waits for the
        // next frame, so a test may still remove a part after Hold returns.
        auto* holder = button->GetGameObject()->AddComponent<ViewActionHolder>();
        auto trigger = std::make_unique<ButtonTrigger>();
        trigger->_button = ObjRef<Button>(button);
        holder->_trigger = std::move(trigger);
        holder->_actionData = std::move(data);
        return holder;
    }
    // Works for each action type that has a TargetObject, which lets the tests choose showing,
    // hiding or scaling by the template argument.
    template <class T>
    static std::unique_ptr<T> Targeting(GameObject* target) {
        auto data = std::make_unique<T>();
        data->TargetObject = ObjRef<GameObject>(target);
        return data;
    }
    static std::unique_ptr<ScaleUp> Pulse(GameObject* target, bool loop, bool ignoreTimeScale) {
        auto data = Targeting<ScaleUp>(target);
        // Custom data keeps these tests independent of the rows in the settings file. The pulse
        // grows from scale 1 to 2 in 0.5 s, which is 32 test frames.
        data->IsCustom = true;
        data->_customData.To = glm::vec3(2.0f);
        data->_customData.Time = 0.5f;
        data->_customData.Curve.keys = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};  // linear
        data->_customData.IsLoop = loop;
        data->_customData.IsIgnoreTimeScale = ignoreTimeScale;
        return data;
    }
    // The pulses here scale all three axes alike, so x stands for the whole scale.
    static float X(const GameObject* o) { return o->GetTransform()->LocalScale().x; }

    GameObject* Canvas = nullptr;
};

}  // namespace

TEST_F(ViewActionsTest, AClickShowsThePanelAndTheCloseButtonsClickHidesIt) {
    GameObject* panel = Child("ControlsPanel");
    panel->SetActive(false);
    Button* help = MakeButton("HelpButton");
    Button* close = MakeButton("CloseButton");
    Hold(help, Targeting<ShowObject>(panel));
    Hold(close, Targeting<HideObject>(panel));
    // The holders bind their buttons during this frame; a press before it would reach no listener.
    Frame();

    help->Press();
    EXPECT_TRUE(panel->ActiveSelf());
    // A second press would hide the panel again if the action were a toggle.
    help->Press();
    EXPECT_TRUE(panel->ActiveSelf()) << "showing twice keeps it shown";
    close->Press();
    EXPECT_FALSE(panel->ActiveSelf());
}

// The start scale must not be taken anew from a pulse in progress, or repeated clicks would make
// the button grow for good.
TEST_F(ViewActionsTest, ANonLoopingPulseTriggeredAgainRestartsFromTheStartScaleAndEndsAtIt) {
    Button* button = MakeButton("MountButton");
    Hold(button, Pulse(button->GetGameObject(), false, false));
    GameObject* object = button->GetGameObject();
    Frame();

    button->Press();
    Frame(16);  // half of 0.5 s along a linear curve
    EXPECT_NEAR(X(object), 1.5f, 1e-3f);
    // Pressed at scale 1.5, in the middle of the growth. Had the second pulse started from there,
    // the next check would read 1.5 instead of 1.
    button->Press();
    EXPECT_FLOAT_EQ(X(object), 1.0f) << "restarts from the start scale";
    Frame(16);
    EXPECT_NEAR(X(object), 1.5f, 1e-3f) << "the first pulse's growth was not kept";
    // 16 + 17 = 33 frames since the second press, one more than the pulse's 32, so the end has
    // certainly been passed.
    Frame(17);
    EXPECT_FLOAT_EQ(X(object), 1.0f) << "snaps back when it ends";
    // Another full pulse length, to show that nothing starts again without looping.
    Frame(32);
    EXPECT_FLOAT_EQ(X(object), 1.0f);
}

TEST_F(ViewActionsTest, ALoopingPulseRestartsFromTheStartScaleEachTimeItEnds) {
    Button* button = MakeButton("MountButton");
    Hold(button, Pulse(button->GetGameObject(), true, false));
    GameObject* object = button->GetGameObject();
    Frame();

    button->Press();
    Frame(16);
    EXPECT_NEAR(X(object), 1.5f, 1e-3f);
    // 16 + 24 = 40 frames are 0.625 s. Less the first round's 0.5 s, that leaves 0.125 s, a
    // quarter of a round, and so a scale of 1.25.
    Frame(24);  // to 0.625 s: an eighth of a second into the second round
    EXPECT_NEAR(X(object), 1.25f, 1e-3f);
    // Ten whole rounds of 32 frames end at the same point of the round, so the expected scale does
    // not change.
    Frame(32 * 10);
    EXPECT_NEAR(X(object), 1.25f, 1e-3f) << "still looping, ten rounds later";
}

TEST_F(ViewActionsTest, APulseIgnoringTheTimeScaleRunsInAStoppedGameAndAnOtherOneWaits) {
    struct Case {
        const char* Name;
        bool Ignore;
        float After;
    };
    for (const Case& c : {Case{"ignores the time scale", true, 1.5f}, Case{"on scaled time", false, 1.0f}}) {
        SCOPED_TRACE(c.Name);
        // A new button for each case, so that no running pulse or start scale carries over.
        Button* button = MakeButton(c.Name);
        Hold(button, Pulse(button->GetGameObject(), false, c.Ignore));
        Frame();
        // Stopped only after the holder has had its frame at normal speed, so just the pulse
        // itself is under test.
        Time::SetTimeScale(0.0f);
        button->Press();
        Frame(16);
        EXPECT_NEAR(X(button->GetGameObject()), c.After, 1e-3f);
        // The next case's setup frame needs normal time again.
        Time::SetTimeScale(1.0f);
    }
}

// The order of precedence is custom data, then the row named by the type, then the default. An
// unknown name and an empty one both fall through to the default.
TEST_F(ViewActionsTest, SettingsAreTheCustomDataElseTheNamedRowElseTheDefault) {
    struct Case {
        const char* Name;
        bool Custom;
        const char* Type;
        float To;
    };
    const Case cases[] = {
        {"custom", true, "ButtonPulse", 2.0f},
        {"named row", false, "ButtonPulse", 2.0f},
        {"no custom data and no matching row", false, "NoSuchRow", 3.0f},
        {"no type at all", false, "", 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScaleUp data;
        data.IsCustom = c.Custom;
        // 5 is expected by no case, so reading the custom data when IsCustom is false would show
        // up at once.
        data._customData.To = glm::vec3(5.0f);
        if (c.Custom) data._customData.To = glm::vec3(c.To);
        data._type = ScaleUpDataType(c.Type);
        EXPECT_FLOAT_EQ(data.Data().To.x, c.To);
        // Type and custom flag are changed after the first call to Data. For the three rows that
        // began without custom data a new lookup would give 5, so the old value proves that the
        // first result is kept.
        data._type = ScaleUpDataType("ButtonPulse");
        data.IsCustom = !c.Custom;
        EXPECT_FLOAT_EQ(data.Data().To.x, c.To) << "resolved once and kept";
    }
}

TEST_F(ViewActionsTest, AHolderMissingAPartIsToldOfOnceAndDoesNothingWhenClickedOrDestroyed) {
    struct Case {
        const char* Name;
        bool HasTrigger, HasData;
        const char* Line;
    };
    const Case cases[] = {
        {"NoTrigger", false, true, "Trigger is null; name = NoTrigger"},
        {"NoData", true, false, "ViewActionData is null; name = NoData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* panel = Child(std::string(c.Name) + "Panel");
        panel->SetActive(false);
        Button* button = MakeButton(c.Name);
        ViewActionHolder* holder = Hold(button, Targeting<ShowObject>(panel));
        // The part is removed before the first frame, because that is when the holder looks at its
        // parts.
        if (!c.HasTrigger) holder->_trigger.reset();
        if (!c.HasData) holder->_actionData.reset();

        // Capturing starts before the holder's first frame and the lines are counted after the
        // click and the destruction, so the single line covers all three stages.
        LogCapture log;
        Frame();
        button->Press();
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(button->onClick.ListenerCount(), 0u) << "nothing was bound";
        Object::Destroy(holder);
        Frame();
        // ASSERT, because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].Text, c.Line);
    }
}

TEST_F(ViewActionsTest, DestroyingAHolderUnbindsItsButtonAndDoesNotFailOnceTheButtonIsGone) {
    GameObject* panel = Child("ControlsPanel");
    Button* kept = MakeButton("Kept");
    Button* removed = MakeButton("Removed");
    GameObject* keptHolderObject = Child("KeptHolder");
    GameObject* removedHolderObject = Child("RemovedHolder");
    // Holders on their own objects, so that a button can go first.
    auto hold = [&](GameObject* on, Button* button) {
        auto* holder = on->AddComponent<ViewActionHolder>();
        auto trigger = std::make_unique<ButtonTrigger>();
        trigger->_button = ObjRef<Button>(button);
        holder->_trigger = std::move(trigger);
        holder->_actionData = Targeting<HideObject>(panel);
        return holder;
    };
    hold(keptHolderObject, kept);
    hold(removedHolderObject, removed);
    Frame();
    // Confirms the binding first; otherwise the count of 0 at the end would prove nothing.
    ASSERT_EQ(kept->onClick.ListenerCount(), 1u);

    // The button goes a frame ahead of its holder, so the holder must unbind from a reference that
    // is already empty.
    Object::Destroy(removed->GetGameObject());
    Frame();
    // Started after the button's removal, so only what the two holders log while being destroyed
    // is counted.
    LogCapture log;
    Object::Destroy(removedHolderObject);
    Object::Destroy(keptHolderObject);
    Frame();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(kept->onClick.ListenerCount(), 0u);
    kept->Press();
    EXPECT_TRUE(panel->ActiveSelf()) << "a gone holder plays nothing";
}

TEST_F(ViewActionsTest, WithTheDebugCheatEachTriggerLogsTheHolderTriggerActionAndPath) {
    // Replaces the settings written in SetUp before the holder exists.
    WriteSettings(true);
    GameObject* panel = Child("ControlsPanel");
    Button* help = MakeButton("HelpButton");
    Hold(help, Targeting<ShowObject>(panel));
    Frame();

    LogCapture log;
    help->Press();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text,
              "ViewActionHolder; name = HelpButton; trigger = ViewActions.ButtonTrigger; "
              "action = ViewActions.ShowObject; path = /Canvas/HelpButton");

    // The same holder goes quiet without being made again, so the flag has to be read at each
    // trigger and not stored when the button is bound.
    WriteSettings(false);
    LogCapture quiet;
    help->Press();
    EXPECT_TRUE(quiet.Lines().empty());
}

// The shipped settings: the mount button's pulse rises and falls within its 0.3 s on real time,
// and the default is a curve that moves, not the flat line of data made without content.
class ShippedScaleSettings : public game::test::ShippedContentTest {};

TEST_F(ShippedScaleSettings, TheButtonPulseRisesAndFallsAndTheDefaultHasARealCurve) {
    const GameSettings& settings = Facade::Settings();
    const ScaleUpData& pulse = settings.GetScaleUpData(ScaleUpDataType("ButtonPulse"));
    // Compares addresses, not values: a name without a row yields the default, so a different
    // object means that a row was found.
    EXPECT_NE(&pulse, &settings.DefaultData) << "the row exists";
    EXPECT_FLOAT_EQ(pulse.Time, 0.3f);
    EXPECT_TRUE(pulse.IsIgnoreTimeScale);
    EXPECT_FALSE(pulse.IsLoop);
    EXPECT_GT(pulse.To.x, 1.0f);
    // The curve is evaluated over the fraction of the pulse's time. It reaches the full target
    // half way and is back at 0 at the end, so the scale returns smoothly instead of snapping
    // back.
    EXPECT_FLOAT_EQ(pulse.Curve.Evaluate(0.5f), 1.0f) << "up";
    EXPECT_FLOAT_EQ(pulse.Curve.Evaluate(1.0f), 0.0f) << "and back";
    EXPECT_GT(settings.DefaultData.Time, 0.0f);
    EXPECT_FLOAT_EQ(settings.DefaultData.Curve.Evaluate(1.0f), 1.0f);
}

// A length of zero is an edge case for looping above all: a round that ends as soon as it starts
// must not be restarted for ever.
TEST_F(ViewActionsTest, APulseOfNoLengthEndsAtOnceAtTheStartScaleLoopingOrNot) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Button* button = MakeButton(loop ? "Looping" : "Once");
        GameObject* object = button->GetGameObject();
        auto pulse = Pulse(object, loop, false);
        pulse->_customData.Time = 0.0f;
        Hold(button, std::move(pulse));
        Frame();
        // Changed after the holder's first frame. The press is expected to bring back 1 and not 4,
        // so the start scale has to be the one from before this line.
        object->GetTransform()->SetLocalScale(glm::vec3(4.0f));  // grown by something else
        button->Press();
        EXPECT_FLOAT_EQ(X(object), 1.0f);
        // No tween may stay behind on the object, even for the looping pulse; the frames that
        // follow confirm that the scale stays put.
        EXPECT_EQ(TweenEngine::Main().CountOf(object), 0) << "nothing left running";
        Frame(4);
        EXPECT_FLOAT_EQ(X(object), 1.0f);
    }
}
