/*
 * Drives the tween engine through whole frames of the engine loop and checks the values,
 * completion calls and active counts that result. Tweens are started through the engine or the
 * shortcut functions, and nothing moves until Frame() runs the loop. A frame lasts 1/64 s here, so
 * 16 frames are 0.25 s and the expected values can be worked out by hand. The tests share the one
 * main engine, which is tied to the running engine loop and loses its tweens with it.
 */
#include "engine/scene/SceneTestSupport.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using engine::test::SceneTest;

namespace {

class Tweens : public SceneTest {
protected:
    // The override hides the base version, so that one is called by name, and before the boot.
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
    }
    // The engine is looked up on each call and not kept, so a test that replaces the loop still
    // talks to the current one.
    TweenEngine& Engine() { return TweenEngine::Main(); }
};

}  // namespace

TEST_F(Tweens, AValueTweenAdvancesFromTheNextFrameAndEndsExactlyOnItsTarget) {
    std::vector<float> values;
    int completed = 0;
    Engine().Value(2.0f, 4.0f, 0.5f, [&](float v) { values.push_back(v); }).OnComplete([&] { ++completed; });
    EXPECT_TRUE(values.empty());
    Frame(16);
    ASSERT_EQ(values.size(), 16u);
    // Half a second is 32 frames and the range is 2, so one frame adds 2/32. The first value is
    // already one step in; the start value itself is not reported.
    EXPECT_FLOAT_EQ(values.front(), 2.0f + 2.0f / 32.0f);
    EXPECT_FLOAT_EQ(values.back(), 3.0f);
    Frame(16);
    // An exact comparison on purpose: the last step has to deliver the target itself, not a sum of
    // steps that comes close to it.
    EXPECT_EQ(values.back(), 4.0f);
    EXPECT_EQ(completed, 1);
    Frame(5);
    // 16 + 16 values and none from the 5 extra frames, so a finished tween makes no further calls.
    EXPECT_EQ(values.size(), 32u);
    EXPECT_EQ(Engine().ActiveCount(), 0u);
}

TEST_F(Tweens, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    float scaled = 0.0f, unscaled = 0.0f;
    Engine().Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });
    Engine().Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale();
    Time::SetTimeScale(0.0f);
    Frame(16);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(0.5f);
    Frame(16);
    // 16 frames at half speed are 0.125 s of scaled time, a quarter of the 0.5 s. The frames at
    // scale 0 added nothing.
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(Tweens, CancellingByTargetStopsEveryTweenOfThatObjectOnly) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Image* image = a->AddComponent<Image>();
    int calls = 0;
    tweens::LocalMove(*a->GetTransform(), {10.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { ++calls; });
    tweens::ColorTo(*image, Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.5f).OnComplete([&] { ++calls; });
    // A delayed call has no object of its own, so it has to be given one before it can be counted
    // or killed along with that object's tweens.
    Engine().DelayedCall(0.25f, [&] { ++calls; }).SetTarget(a);
    tweens::LocalMove(*b->GetTransform(), {10.0f, 0.0f, 0.0f}, 0.5f);
    Frame(8);
    EXPECT_EQ(Engine().CountOf(a), 3);
    EXPECT_EQ(Engine().CountOf(image), 3);  // a component stands for its object
    EXPECT_EQ(Engine().Kill(image), 3);
    const glm::vec3 stopped = a->GetTransform()->LocalPosition();
    // 8 frames are 0.125 s, a quarter of the way: 10 * 0.25 = 2.5. Killing leaves the object where
    // it is and does not move it back.
    EXPECT_FLOAT_EQ(stopped.x, 2.5f);
    Frame(40);
    EXPECT_EQ(a->GetTransform()->LocalPosition(), stopped);
    EXPECT_EQ(calls, 0);  // no completion calls
    EXPECT_EQ(b->GetTransform()->LocalPosition(), glm::vec3(10.0f, 0.0f, 0.0f));

    // Killing with completion jumps to the end and makes the call.
    tweens::Scale(*b->GetTransform(), {3.0f, 3.0f, 3.0f}, 1.0f).OnComplete([&] { ++calls; });
    EXPECT_EQ(Engine().Kill(b, true), 1);
    EXPECT_EQ(b->GetTransform()->LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedStopsWithoutItsCompletion) {
    GameObject* a = GameObject::Create("A");
    CanvasGroup* group = a->AddComponent<CanvasGroup>();
    bool completed = false;
    Tween t = tweens::Fade(*group, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    Frame(4);
    EXPECT_TRUE(t.IsActive());
    Object::DestroyImmediate(a);
    // The handle outlives the tween and can still be asked; it reports inactive right after the
    // destruction, with no frame in between.
    EXPECT_FALSE(t.IsActive());
    Frame(40);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Engine().ActiveCount(), 0u);
}

TEST_F(Tweens, StartValuesAreReadWhenTheTweenStartsAfterItsDelay) {
    GameObject* a = GameObject::Create("A");
    tweens::LocalMove(*a->GetTransform(), {10.0f, 0.0f, 0.0f}, 0.25f).SetDelay(0.25f);
    Frame(8);
    a->GetTransform()->SetLocalPosition({6.0f, 0.0f, 0.0f});  // moved during the delay
    Frame(8);
    EXPECT_EQ(a->GetTransform()->LocalPosition().x, 6.0f);  // starts now, from 6
    Frame(8);
    // Half of the 0.25 s has passed, so x is 6 + (10 - 6) / 2 = 8. Had the start been read when
    // the tween was made, at 0, this would be 5.
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().x, 8.0f);
    Frame(8);
    EXPECT_EQ(a->GetTransform()->LocalPosition().x, 10.0f);
}

TEST_F(Tweens, LoopsEasesCurvesAndDelayedCalls) {
    float yoyo = -1.0f, forever = -1.0f, eased = -1.0f, curved = -1.0f;
    int yoyoDone = 0, delayed = 0;
    Engine().Value(0.0f, 1.0f, 0.25f, [&](float v) { yoyo = v; }).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++yoyoDone;
    });
    Tween endless = Engine().Value(0.0f, 1.0f, 0.25f, [&](float v) { forever = v; }).SetLoops(-1);
    Engine().Value(0.0f, 1.0f, 0.5f, [&](float v) { eased = v; }).SetEase(Ease::OutQuad);
    Engine()
        .Value(0.0f, 1.0f, 0.5f, [&](float v) { curved = v; })
        .SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 4.0f));
    Engine().DelayedCall(0.25f, [&] { ++delayed; });
    Frame(15);
    EXPECT_EQ(delayed, 0);
    Frame(1);  // 16 frames = 0.25 s
    EXPECT_EQ(delayed, 1);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(eased, 0.75f);
    EXPECT_FLOAT_EQ(curved, 2.0f);
    EXPECT_FLOAT_EQ(forever, 0.0f);  // a new run begins
    Frame(8);                        // halfway back on the yoyo
    EXPECT_FLOAT_EQ(yoyo, 0.5f);
    Frame(8);
    EXPECT_EQ(yoyo, 0.0f);  // ends where it began
    EXPECT_EQ(yoyoDone, 1);
    Frame(200);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
    EXPECT_EQ(delayed, 1);
}

TEST_F(Tweens, EaseFunctionsStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack,
                   Ease::OutBack, Ease::InOutBack}) {
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f) << static_cast<int>(e);
        // A time past the end counts as 1, so a late frame cannot push a value beyond its target.
        EXPECT_NEAR(EaseValue(e, 2.0f), 1.0f, 1e-6f) << static_cast<int>(e);  // clamped
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(Tweens, ANewEngineLoopStartsWithoutTweens) {
    int calls = 0;
    Engine().DelayedCall(0.0f, [&] { ++calls; });
    // The old loop is destroyed before the new one is built, so the two never exist side by side.
    // The call with no delay would be due on the next frame, which makes a leftover show up at
    // once.
    Loop.reset();
    Loop = std::make_unique<EngineLoop>();
    EXPECT_EQ(Engine().ActiveCount(), 0u);
    Loop->RunFrame(test::kFrame);
    EXPECT_EQ(calls, 0);
}
