// The life-span countdown: whole seconds on a label, the share left as an image's fill, the
// destroy mark in the exact frame the span is used up, and what holds the count (a paused game
// clock, StopLifeTime, a destroy mark already there).
#include "../SystemsTestSupport.h"
#include "../world/ModeTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using namespace game::test;
using engine::test::kFrame;

namespace {

// Counts life spans with the countdown system on hand-made entities, then lets a template object
// run out in three booted scenes. Counting adds a LifeTime, Step advances it, and the tests read
// the label, the fill, the count and the destroy mark. One label and one fill serve every entity
// of the fixture, so only one entity may be counting at a time. The expected frame numbers rest on
// steps of exactly 1/64 s, which floats add up without rounding.
class LifeTimeCount : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        Systems->Add<LifeTimeComponentSystem>();
        Systems->Init();
        Label = GameObject::Create("label")->AddComponent<Text>();
        Fill = GameObject::Create("fill")->AddComponent<Image>();
    }
    void TearDown() override {
        // The paused-clock test sets the scale to zero; resetting it here keeps a test that stops
        // halfway from freezing the clock for the next one.
        Time::SetTimeScale(1.0f);
        SystemsTest::TearDown();
    }
    // An entity counting `total` seconds onto the label and the fill.
    int Counting(float total) {
        const int entity = World().NewEntity();
        // The fields are the span, the seconds already counted, the label and the fill image.
        World().GetPool<LifeTime>().Add(entity) = LifeTime{total, 0.0f, Label, Fill};
        return entity;
    }
    bool Marked(int entity) { return World().GetPool<GameObjectDestroy>().Has(entity); }
    bool HasLifeTime(int entity) { return World().GetPool<LifeTime>().Has(entity); }

    Text* Label = nullptr;
    Image* Fill = nullptr;
};

}  // namespace

TEST_F(LifeTimeCount, ThreeSecondsShowWholeSecondsLeftAndExpireInTheFrameTheyAreCounted) {
    const int entity = Counting(3.0f);
    Step();
    // One step leaves 2.984 s, and the fraction is dropped, not rounded.
    EXPECT_EQ(Label->GetText(), "2");
    EXPECT_FLOAT_EQ(Fill->fillAmount, (3.0f - kFrame) / 3.0f);

    // 1/64 s frames add up exactly: the label turns just past each whole second.
    int firstOne = 0, firstZero = 0, markedAt = 0;
    // Starts at 2 because the step above was the first frame.
    for (int frame = 2; frame <= 200 && !markedAt; ++frame) {
        Step();
        if (!firstOne && Label->GetText() == "1") firstOne = frame;
        if (!firstZero && Label->GetText() == "0") firstZero = frame;
        if (Marked(entity)) markedAt = frame;
        if (!markedAt) {
            // The LifeTime must stay until the very frame that sets the mark.
            ASSERT_TRUE(HasLifeTime(entity)) << "frame " << frame;
        }
    }
    // After 64 frames exactly 2 s are left and the label still reads 2; frame 65 leaves 1.984 s,
    // which reads 1.
    EXPECT_EQ(firstOne, 65);
    EXPECT_EQ(firstZero, 129);
    // 3 s times 64 frames: the frame that brings the count up to the span also marks the entity,
    // not the one after.
    EXPECT_EQ(markedAt, 192);
    // The LifeTime goes in the same step as the mark, so an expired entity is not counted further.
    EXPECT_FALSE(HasLifeTime(entity));
    EXPECT_FLOAT_EQ(Fill->fillAmount, 0.0f);
}

TEST_F(LifeTimeCount, FillIsTheShareLeftAndTheLabelDropsTheFraction) {
    struct Case {
        float Total;
        int Frames;
        float Fill;
        const char* Text;
    };
    // The first two cases lie one frame apart across a whole second: 64 frames leave 3 s and read
    // 3, 65 leave 2.984 s and read 2. In the third, 96 frames are 1.5 s, and 0.5 of 2 s left is a
    // fill of 0.25.
    const Case cases[] = {
        {4.0f, 64, 0.75f, "3"},  // 3 s left exactly
        {4.0f, 65, (3.0f - kFrame) / 4.0f, "2"},
        {2.0f, 96, 0.25f, "0"},   // half a second left
        {10.0f, 32, 0.95f, "9"},  // 9.5 s left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Total << " s after " << c.Frames << " frames");
        const int entity = Counting(c.Total);
        Step(c.Frames);
        EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(entity).current, c.Frames * kFrame);
        EXPECT_FLOAT_EQ(Fill->fillAmount, c.Fill);
        EXPECT_EQ(Label->GetText(), c.Text);
        // An entity left alive would go on writing to the label and fill the next case reads.
        World().DelEntity(entity);
    }
}

TEST_F(LifeTimeCount, ASpanOfZeroOrLessExpiresOnItsFirstCountedFrame) {
    // Plain division would not do for these spans: zero gives no share at all, and -2 after one
    // step gives about 1.008. The fill must be 0 for both.
    for (float total : {0.0f, -2.0f}) {
        SCOPED_TRACE(total);
        // Set to full first, so that the zero read below must have been written by the step.
        Fill->fillAmount = 1.0f;
        const int entity = Counting(total);
        Step();
        EXPECT_TRUE(Marked(entity));
        EXPECT_FALSE(HasLifeTime(entity));
        EXPECT_EQ(Label->GetText(), "0");
        EXPECT_FLOAT_EQ(Fill->fillAmount, 0.0f);
    }
}

TEST_F(LifeTimeCount, NothingExpiresWhileTheGameClockIsPaused) {
    const int entity = Counting(1.0f);
    Step(32);
    Time::SetTimeScale(0.0f);
    // 500 frames would be far more than the half second left if the clock were running.
    Step(500);
    EXPECT_FALSE(Marked(entity));
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(entity).current, 0.5f);
    Time::SetTimeScale(1.0f);
    // 32 + 31 = 63 counted frames leave 1/64 s of the one second; the next step uses it up.
    Step(31);
    EXPECT_FALSE(Marked(entity));
    Step();
    EXPECT_TRUE(Marked(entity));
}

TEST_F(LifeTimeCount, StopLifeTimeHoldsTheCountAndTheLabelUntilItIsRemoved) {
    const int entity = Counting(3.0f);
    Step(32);
    World().GetPool<StopLifeTime>().Add(entity);
    // Values the countdown would not produce here, so any write to the label or the fill during
    // the hold shows.
    Label->SetText("held");
    Fill->fillAmount = 1.0f;
    // 400 frames are 6.25 s, more than twice the whole span.
    Step(400);
    EXPECT_FALSE(Marked(entity));
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(entity).current, 0.5f);
    EXPECT_EQ(Label->GetText(), "held");
    EXPECT_FLOAT_EQ(Fill->fillAmount, 1.0f);

    // It goes on from the half second already counted: 2.5 s more.
    World().GetPool<StopLifeTime>().Del(entity);
    // 32 + 159 = 191 of the 192 frames, so a single one is left.
    Step(159);
    EXPECT_FALSE(Marked(entity));
    EXPECT_EQ(Label->GetText(), "0");
    Step();
    EXPECT_TRUE(Marked(entity));
}

TEST_F(LifeTimeCount, AnEntityAlreadyMarkedForDestructionIsNotCounted) {
    const int entity = Counting(0.5f);
    World().GetPool<GameObjectDestroy>().Add(entity);
    Label->SetText("untouched");
    // Twice the 32 frames the span would need, yet the count stays at zero and the LifeTime stays
    // in place.
    Step(64);
    ASSERT_TRUE(HasLifeTime(entity));
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(entity).current, 0.0f);
    EXPECT_EQ(Label->GetText(), "untouched");
}

TEST_F(LifeTimeCount, TheSceneComponentGivesItsEntityALifeTimeAndNoRecordOfItself) {
    GameObject* object = GameObject::Create("timed");
    auto* component = object->AddComponent<LifeTimeComponent>();
    component->_lifeTime = 2.5f;
    component->_text = Label;
    // The fields are filled in first, because registration is what turns them into the entity's
    // LifeTime.
    EcsFactory::RegisterInEcs(object, World());
    const int entity = component->EcsEntity();
    ASSERT_TRUE(HasLifeTime(entity));
    const LifeTime& life = World().GetPool<LifeTime>().Get(entity);
    EXPECT_FLOAT_EQ(life.total, 2.5f);
    EXPECT_FLOAT_EQ(life.current, 0.0f);
    EXPECT_EQ(life.text.Get(), Label);
    // No image was given to the component, and the reference simply stays empty.
    EXPECT_EQ(life.fillImage.Get(), nullptr);
    // Registration leaves just the plain LifeTime; the component itself is not to be found through
    // a reference pool.
    EXPECT_FALSE(World().GetPool<RefComponent<LifeTimeComponent>>().Has(entity));
}

namespace {

// Boots real scenes, so here the object's actual destruction is seen and not only its mark.
class LifeTimeInModes : public ModeTest {};

}  // namespace

// In each mode's pipeline the object goes at the end of the frame in which its span is counted.
TEST_F(LifeTimeInModes, AnObjectFromATemplateWithALifeTimeComponentDestroysItself) {
    // Half a second is 32 frames. The label is a child of the timed object, so it shares its fate.
    Write("Timed.json", R"({"name": "Timed", "components": [{"$type": "LifeTimeComponent", "_lifeTime": 0.5,
        "_text": {"$obj": "label", "$comp": "Text"}}],
      "children": [{"id": "label", "name": "Label", "components": [{"$type": "Text"}]}]})");
    for (const char* scene : {kSandboxScene, kHideAndSeekScene, kKeltoScene}) {
        SCOPED_TRACE(scene);
        Loop->Boot(scene);
        ASSERT_TRUE(Facade::SharedData && Facade::SharedData->World);
        ObjRef<GameObject> prefab = Content::LoadTemplate("Timed");
        ASSERT_TRUE(prefab);
        GameObject* timed = Instantiate(prefab.Get(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_NE(timed, nullptr);
        // The world is taken from the shared data after each boot, so the object joins the scene
        // just started.
        EcsFactory::RegisterInEcs(timed, *Facade::SharedData->World);
        // Handles, since both objects are asked about after they have been destroyed.
        ObjRef<GameObject> handle(timed);
        ObjRef<Text> label(timed->GetComponentInChildren<Text>());
        Frame();
        EXPECT_EQ(label->GetText(), "0");
        // With the frame above this makes 31, one short of the span, so the object must still be
        // there.
        Frame(30);
        ASSERT_TRUE(handle);
        Frame();
        EXPECT_FALSE(handle) << "gone in the 32nd frame";
        EXPECT_FALSE(label);
    }
}
