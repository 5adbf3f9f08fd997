// The shine swept across a button: one sweep of the texture rectangle on scaled time, the pause
// between sweeps, and a pause cut short by hiding the button.
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/Graphic.h"
#include "game/GameModule.h"
#include "game/meta/ingame/BlickButton.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Drives the component in frames of 1/64 s and reads its progress from the texture rectangle's x.
// At 3 units a second x falls by 3/64 a frame from 1, passes -1 in frame 43 (1 - 129/64 =
// -1.015625) and is put back in frame 44; 64 frames of rest follow. The image hangs below the
// button that carries the component, so switching the button off covers both. The time scale is
// global, so TearDown sets it back to 1.
class Blick : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGameTypes();
        BootEmpty();
        Button = GameObject::Create("LootBoxButton");
        Image = GameObject::Create("Shine")->AddComponent<RawImage>();
        Image->GetTransform()->SetParent(Button->GetTransform(), false);
        Shine = Button->AddComponent<BlickButton>();
        Shine->animatedBlick = ObjRef<RawImage>(Image);
        Image->uvRect.x = Shine->startPosX;
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        SceneTest::TearDown();
    }
    float X() const { return Image->uvRect.x; }
    // Runs frames until x is back at the start (a sweep ended); returns how many ran.
    int FramesUntilReset(int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            // Exact comparison works because the reset assigns startPosX itself. Call this during
            // a sweep or just before one: in the middle of a rest it would return 1 at once. -1
            // means that the limit ran out.
            if (X() == Shine->startPosX) return n;
        }
        return -1;
    }

    GameObject* Button = nullptr;
    RawImage* Image = nullptr;
    BlickButton* Shine = nullptr;
};

}  // namespace

TEST_F(Blick, WithTheDefaultsASweepTakes43FramesThenTheShineRestsOneSecond) {
    const float widthWas = Image->uvRect.width;
    Frame(42);
    EXPECT_GT(X(), -1.0f) << "after 42 frames of 3/64";
    Frame();
    EXPECT_LT(X(), -1.0f) << "after 43 frames";
    EXPECT_NEAR(X(), 1.0f - 43 * 3.0f / 64.0f, 1e-4f);
    Frame();
    EXPECT_EQ(X(), 1.0f) << "the 44th frame puts it back at the start";
    EXPECT_EQ(Image->uvRect.width, widthWas) << "only x moves";
    EXPECT_FALSE(Shine->IsCanShowBlick);
    for (int i = 0; i < 64; ++i) {
        Frame();
        ASSERT_EQ(X(), 1.0f) << "still in frame " << i + 1 << " of the pause";
    }
    Frame();
    EXPECT_LT(X(), 1.0f) << "moving again after a second";
    EXPECT_TRUE(Shine->IsCanShowBlick);
}

TEST_F(Blick, StandsStillAtTimeScaleZeroAndWhileItsObjectIsInactive) {
    Frame(5);
    const float moving = X();
    ASSERT_LT(moving, 1.0f);

    Time::SetTimeScale(0.0f);
    Frame(30);
    EXPECT_EQ(X(), moving) << "scaled time stands still";
    Time::SetTimeScale(1.0f);

    Button->SetActive(false);
    Frame(30);
    EXPECT_EQ(X(), moving) << "an inactive button does not shine";
    Button->SetActive(true);
    Frame();
    // The sweep goes on from where it stood; a restart would have put x back to 1.
    EXPECT_LT(X(), moving);
}

TEST_F(Blick, HiddenDuringItsPauseAndShownAgainItShinesAgainASecondLater) {
    ASSERT_EQ(FramesUntilReset(), 44);
    Frame(20);
    Button->SetActive(false);  // the pause's routine stops with the object
    Frame(100);
    Button->SetActive(true);
    // 20 of the 64 rest frames had passed before the button was hidden. The rest starts over in
    // full instead of running the 44 that were left, and the 100 hidden frames count for nothing.
    for (int i = 0; i < 64; ++i) {
        Frame();
        ASSERT_EQ(X(), 1.0f) << "a fresh pause, frame " << i + 1;
    }
    Frame();
    EXPECT_LT(X(), 1.0f) << "the shine came back";
}
