// The scene props on a small scene with exact 1/64 s frames: the escalator's handrail scroll and
// its animator's direction, the spinning rock, and the two ropes following their ends.
#include "../../../engine/scene/SceneTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"
#include "game/world/props/AsteroidRotation.h"
#include "game/world/props/EscalatorControl.h"
#include "game/world/props/GameMasterRope.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Builds each prop bare, sets its component's public fields, lets whole frames run and reads the
// result back from the component, its material, transform or line renderer. Starting values go in
// before the first Frame call, so the component's start already sees them. MakeEscalator leaves
// the animator and renderer it made in Anim and Rail, where the tests read what the escalator
// passed on. A frame of 1/64 s lets speeds such as 0.25 add up without rounding, so a frame count
// maps straight to seconds. The time scale is global and outlives a test, hence its reset in
// TearDown.
class SceneProps : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        SceneTest::TearDown();
    }
    // An escalator with its handrail renderer and animator on one object.
    escalator_control* MakeEscalator(bool withAnimator = true, bool withRail = true) {
        GameObject* object = GameObject::Create("Escalator");
        if (withAnimator) Anim = object->AddComponent<Animator>();
        // The renderer sits on an object of its own and is tied to the escalator only through
        // handrailMat.
        if (withRail) Rail = GameObject::Create("Handrail")->AddComponent<MeshRenderer>();
        escalator_control* escalator = object->AddComponent<escalator_control>();
        // With withRail false this hands over whatever Rail already holds, so a caller that reuses
        // the fixture must null Rail first.
        escalator->handrailMat = Rail;
        return escalator;
    }
    Animator* Anim = nullptr;
    MeshRenderer* Rail = nullptr;
};

}  // namespace

TEST_F(SceneProps, TheHandrailScrollsBackAtItsSpeedAndWrapsPastMinusOne) {
    escalator_control* escalator = MakeEscalator();
    escalator->speed = 0.25f;
    escalator->vecOffset = {0.7f, 0.3f};  // start begins the scroll from zero in x and y
    // 128 frames are 2 s, and 2 * 0.25 gives 0.5, negative while running forward. Had start kept
    // the old offset, x would read 0.2 and y 0.3.
    Frame(128);
    EXPECT_FLOAT_EQ(escalator->vecOffset.x, -0.5f);
    EXPECT_FLOAT_EQ(escalator->vecOffset.y, 0.0f);
    // All three maps must get the same offset, or the surface detail would slide against the base
    // texture.
    for (const char* texture : {"_MainTex", "_BumpMap", "_SpecGlossMap"})
        EXPECT_EQ(Rail->GetMaterial()->GetTextureOffset(texture), glm::vec2(-0.5f, 0.0f)) << texture;
    Frame(3 * 64);  // 5 s in all: -1.25 keeps its sign and wraps to -0.25
    EXPECT_FLOAT_EQ(escalator->vecOffset.x, -0.25f);
    EXPECT_FLOAT_EQ(Rail->GetMaterial()->GetTextureOffset("_MainTex").x, -0.25f);
    EXPECT_FALSE(Anim->GetBool("reverse"));
}

TEST_F(SceneProps, ClearingForwardTurnsReverseOnInTheNextFrameAndTheOffsetGrows) {
    escalator_control* escalator = MakeEscalator();
    // No speed is set here, so -0.25 after one second also pins the default speed at 0.25.
    Frame(64);
    ASSERT_FLOAT_EQ(escalator->vecOffset.x, -0.25f);
    Anim->SetBool("reverse", true);  // a stale bool is put right while running forward
    Frame();
    EXPECT_FALSE(Anim->GetBool("reverse"));
    ASSERT_FLOAT_EQ(escalator->vecOffset.x, -0.25f - 0.25f / 64);
    escalator->forward = false;
    // A single backward frame adds 0.25 / 64, which exactly undoes the one extra forward frame
    // above.
    Frame();
    EXPECT_TRUE(Anim->GetBool("reverse"));
    EXPECT_FLOAT_EQ(escalator->vecOffset.x, -0.25f);
    // One second brings -0.25 to 0 and the next brings it to 0.25: the scroll passes through zero
    // without a jump.
    Frame(64);
    EXPECT_FLOAT_EQ(escalator->vecOffset.x, 0.0f);
    Frame(64);
    EXPECT_FLOAT_EQ(escalator->vecOffset.x, 0.25f);
}

TEST_F(SceneProps, AnEscalatorWithoutAnimatorOrMaterialSaysSoOnceAndDoesTheRest) {
    struct Case {
        bool animator, rail;
        const char* line;
    };
    const Case cases[] = {
        {false, true, "escalator_control on 'Escalator': no animator; that part stands still"},
        {true, false, "escalator_control on 'Escalator': no handrail material; that part stands still"},
        {false, false, "escalator_control on 'Escalator': no handrail material and animator; that part stands still"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // MakeEscalator assigns these only when the part is asked for, so a pointer from the
        // previous case would otherwise survive into this one.
        Anim = nullptr;
        Rail = nullptr;
        LogCapture log;
        escalator_control* escalator = MakeEscalator(c.animator, c.rail);
        escalator->forward = false;
        Frame(32);
        // Comparing the whole list proves a single warning: one per frame would give 32 entries.
        // The offset still reaches 0.5 s * 0.25 = 0.125, even with no material to show it.
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.line});
        EXPECT_FLOAT_EQ(escalator->vecOffset.x, 0.125f);
        if (Anim) {
            EXPECT_TRUE(Anim->GetBool("reverse"));
        }
        if (Rail) {
            EXPECT_FLOAT_EQ(Rail->GetMaterial()->GetTextureOffset("_BumpMap").x, 0.125f);
        }
        // The frame after Destroy lets the removal finish before the next case makes another
        // 'Escalator'.
        GameObject::Destroy(escalator->GetGameObject());
        Frame();
    }
}

// Rot is in degrees per second: 64 frames are 1 s, so 90 about y swings the nose from +z to +x.
// The rolled rock tells own axes from world axes, since a turn about world y would leave its nose
// level, with y at 0.
TEST_F(SceneProps, TheRockTurnsAtRotAboutItsOwnAxes) {
    GameObject* plain = GameObject::Create("Rock");
    plain->AddComponent<AsteroidRotation>()->Rot = {0, 90, 0};
    GameObject* rolled = GameObject::Create("RolledRock");
    rolled->GetTransform()->SetEulerAngles({0, 0, 90});
    rolled->AddComponent<AsteroidRotation>()->Rot = {0, 90, 0};
    Frame(64);
    const glm::vec3 plainForward = plain->GetTransform()->Forward();
    EXPECT_NEAR(plainForward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(plainForward.z, 0.0f, 1e-4f);
    // Its own up axis lies along world -x after the roll, so the turn lifts its nose to world up.
    const glm::vec3 rolledForward = rolled->GetTransform()->Forward();
    EXPECT_NEAR(rolledForward.y, 1.0f, 1e-4f);
}

TEST_F(SceneProps, NothingMovesWhileTheTimeScaleIsZero) {
    escalator_control* escalator = MakeEscalator();
    GameObject* rock = GameObject::Create("Rock");
    rock->AddComponent<AsteroidRotation>()->Rot = {0, 45, 10};
    // One running frame first, so that start is over and the values held below are not just the
    // initial ones.
    Frame();
    const float offset = escalator->vecOffset.x;
    const glm::quat turn = rock->GetTransform()->Rotation();
    Time::SetTimeScale(0.0f);
    Frame(64);
    // Exact equality is meant: a zero time step must leave the values untouched, not merely close.
    EXPECT_EQ(escalator->vecOffset.x, offset);
    EXPECT_EQ(rock->GetTransform()->Rotation(), turn);
}

TEST_F(SceneProps, TheRopesFollowTheirMovingEndsEveryFrame) {
    auto point = [](const char* name, glm::vec3 at) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    };
    GameObject* figure = GameObject::Create("Figure");
    GameMasterRope* rope = figure->AddComponent<GameMasterRope>();
    LineRenderer* right = GameObject::Create("RopeR")->AddComponent<LineRenderer>();
    LineRenderer* left = GameObject::Create("RopeL")->AddComponent<LineRenderer>();
    rope->_lineR = right;
    rope->_lineL = left;
    rope->_woodPointR = point("PostR", {2, 1, 5});
    rope->_woodPointL = point("PostL", {-2, 1, 5});
    Transform* rightHand = point("HandR", {0.4f, 1.2f, 0});
    rope->_rightHandPoint = rightHand;
    rope->_leftHandPoint = point("HandL", {-0.4f, 1.2f, 0});
    // Each rope is a line of two points, the post at index 0 and the hand at index 1.
    Frame();
    ASSERT_EQ(right->PositionCount(), 2);
    ASSERT_EQ(left->PositionCount(), 2);
    EXPECT_EQ(right->GetPosition(0), glm::vec3(2, 1, 5));
    EXPECT_EQ(right->GetPosition(1), glm::vec3(0.4f, 1.2f, 0));
    EXPECT_EQ(left->GetPosition(0), glm::vec3(-2, 1, 5));
    EXPECT_EQ(left->GetPosition(1), glm::vec3(-0.4f, 1.2f, 0));
    // Only the right hand moves, 1 m along z per frame, and the line must show the new place
    // within that same frame.
    for (int i = 1; i <= 3; ++i) {
        rightHand->SetPosition({0.4f, 1.2f, float(i)});
        Frame();
        EXPECT_EQ(right->GetPosition(1), glm::vec3(0.4f, 1.2f, float(i)));
    }
}

TEST_F(SceneProps, ARopeWithoutItsRendererSaysSoOnceWhileTheOtherIsDrawn) {
    LogCapture log;
    GameMasterRope* rope = GameObject::Create("Figure")->AddComponent<GameMasterRope>();
    LineRenderer* right = GameObject::Create("RopeR")->AddComponent<LineRenderer>();
    // The left rope gets a hand but neither renderer nor post. Three frames with one expected line
    // show that the warning is not repeated.
    rope->_lineR = right;
    rope->_woodPointR = GameObject::Create("PostR")->GetTransform();
    rope->_woodPointR->SetPosition({1, 0, 0});
    rope->_rightHandPoint = GameObject::Create("HandR")->GetTransform();
    rope->_leftHandPoint = GameObject::Create("HandL")->GetTransform();
    Frame(3);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "GameMasterRope on 'Figure': the left rope lacks its line renderer or an end point; it is not drawn"});
    ASSERT_EQ(right->PositionCount(), 2);
    EXPECT_EQ(right->GetPosition(0), glm::vec3(1, 0, 0));
}
