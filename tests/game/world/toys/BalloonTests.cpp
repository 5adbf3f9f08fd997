// Balloons on a small world at 1/64 s frames: the lift and the string of the balloon's own frame
// hook, the spring joint that ties it, and BalloonSystem taking chains away above the ceiling.
#include "../../characters/collisions/CollisionTestSupport.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "game/world/toys/Balloon.h"
#include "game/world/toys/ToySystems.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// The axes are compared one by one and labelled, so a failure names the one that is off. Checks
// after many physics steps pass a wider tolerance.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Adds BalloonSystem to the collision world. Lift and string are driven through Frame, while the
// ceiling tests call Systems->Run directly so that nothing moves between setup and check.
class Balloons : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<BalloonSystem>();
        Systems->Init();
    }
    // A 0.5 m ball of 1 kg without gravity; with a spring joint (minDistance 2) unless `joint` is
    // false, and a string unless `string` is false. Registered.
    Balloon* MakeBalloon(const std::string& name, glm::vec3 at, bool joint = true, bool string = true,
                         bool kinematic = false) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // A kinematic body is not moved by the lift, which lets the string and ceiling tests rely
        // on exact positions.
        body->SetIsKinematic(kinematic);
        Balloon* balloon = object->AddComponent<Balloon>();
        if (joint) {
            auto* spring = object->AddComponent<SpringJoint>();
            // Equal limits make 2 m the one length at which the joint is at rest, and the minimum
            // is also how far an untied string hangs down.
            spring->minDistance = 2.0f;
            spring->maxDistance = 2.0f;
            balloon->_springJoint = spring;
        }
        if (string) balloon->_lineRenderer = object->AddComponent<LineRenderer>();
        // Registration comes last, when the collider, body, joint and line are all in place and
        // linked to the balloon.
        EcsFactory::RegisterInEcs(object, World());
        return balloon;
    }
    // Only for balloons made with a joint, as the joint is used without a check. The anchor is in
    // the load's local space.
    void Tie(Balloon* balloon, Rigidbody* load, glm::vec3 localAnchor) {
        balloon->SpringJoint()->SetConnectedBody(load);
        balloon->SpringJoint()->SetConnectedAnchor(localAnchor);
    }
    int EntityOf(const AEcsComponent* c) { return c->EcsEntity(); }
};

TEST_F(Balloons, ABalloonLiftsWithItsForceAndWithoutAStringDrawsNothing) {
    struct Case {
        ForceMode mode;
        bool useDeltaTime;
        float speedAfterOneSecond;  // of a 1 kg balloon with _force 5
    };
    // A force of 5 N on 1 kg for one second gives 5 m/s, and so does the same acceleration. A
    // velocity change of 5/64 in each of 64 frames adds up to 5 as well. A force scaled by the
    // frame time is only 5/64 N and reaches about 0.078 m/s.
    for (const Case& c : {Case{ForceMode::Force, false, 5.0f}, Case{ForceMode::Acceleration, false, 5.0f},
                          Case{ForceMode::VelocityChange, true, 5.0f}, Case{ForceMode::Force, true, 5.0f / 64}}) {
        Balloon* balloon = MakeBalloon("Balloon", {0, 0, 0}, true, false);
        balloon->_forceMode = c.mode;
        balloon->_useDeltaTime = c.useDeltaTime;
        // Of the 65 frames only 64 steps carry a force, which makes exactly one second.
        Frame(65);  // the first frame's force is applied in the second frame's step
        EXPECT_NEAR(balloon->Rigidbody()->Velocity().y, c.speedAfterOneSecond, 0.02f)
            << static_cast<int>(c.mode) << " " << c.useDeltaTime;
        EXPECT_NEAR(balloon->Rigidbody()->Velocity().x, 0.0f, 1e-5f);
        EXPECT_EQ(balloon->GetComponent<LineRenderer>(), nullptr);
        // Each case starts at the origin, so the previous balloon has to be gone before the next
        // is made.
        Remove(balloon->GetGameObject());
    }
}

TEST_F(Balloons, AnUntiedStringFallsBackUnderTheBalloonByAShareOfTheWayEachFrame) {
    Balloon* balloon = MakeBalloon("Balloon", {1, 10, 2}, true, true, true);
    LineRenderer* line = balloon->_lineRenderer.Get();
    const glm::vec3 rest{1, 8, 2};  // 2 m (the joint's minDistance) under the balloon
    // The string's end starts at the world origin, not under the balloon. With a share of 3/64 the
    // first frame brings it to about 0.047, 0.375, 0.094.
    glm::vec3 end{0.0f};
    const float share = 3.0f / 64;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        end += (rest - end) * share;
        ExpectNear(balloon->_lineRendererPoints[1], end);
    }
    ExpectNear(line->GetPosition(0), {1, 10, 2});
    ExpectNear(line->GetPosition(1), end);
    // Each frame leaves 61/64 of the way, so after 320 more frames the remainder is far below the
    // tolerance.
    Frame(64 * 5);
    ExpectNear(line->GetPosition(1), rest, 1e-3f);
    // A slow restoration speed against a long frame never overshoots: the share is clamped.
    balloon->_restorationLineSpeed = 1000.0f;
    balloon->_lineRendererPoints[1] = {5, 5, 5};
    Frame();
    ExpectNear(line->GetPosition(1), rest);
}

TEST_F(Balloons, ATiedStringEndsAtTheConnectedAnchorAndTheSpringLiftsTheLoad) {
    Balloon* balloon = MakeBalloon("Balloon", {0, 3, 0});
    GameObject* crate = Box("Crate", {0, 0, 0}, 0.2f);
    crate->GetComponent<Rigidbody>()->SetUseGravity(true);
    // The anchor lies 2.5 m below the balloon, half a metre more than the joint allows, so the
    // spring pulls from the start.
    Tie(balloon, crate->GetComponent<Rigidbody>(), {0, 0.5f, 0});
    balloon->SpringJoint()->spring = 50.0f;
    balloon->SpringJoint()->damper = 1.0f;
    balloon->_force = 20.0f;
    Frame();
    ExpectNear(balloon->_lineRenderer->GetPosition(1), crate->GetTransform()->TransformPoint({0, 0.5f, 0}));
    Frame(64 * 2);
    // A 0.2 kg crate weighs about 2 N, less than the 20 N lift: it goes up with the balloon,
    // the string stays near its length, and the string's end follows the crate.
    EXPECT_GT(crate->GetTransform()->Position().y, 0.5f);
    const float length = glm::distance(balloon->GetTransform()->Position(),
                                       crate->GetTransform()->TransformPoint({0, 0.5f, 0}));
    // The two bodies of 1.2 kg together accelerate at about 15 m/s², which takes roughly 5 N on
    // the crate and stretches a spring of 50 by about 0.1 m. The rest of the tolerance is for
    // swinging.
    EXPECT_NEAR(length, 2.0f, 0.6f);
    ExpectNear(balloon->_lineRenderer->GetPosition(1), crate->GetTransform()->TransformPoint({0, 0.5f, 0}),
               1e-3f);
}

TEST_F(Balloons, ABalloonWithoutASpringJointOnlyLiftsAndSaysSoOnce) {
    LogCapture capture;
    Balloon* balloon = MakeBalloon("Loose", {0, 0, 0}, false, true);
    Frame(3);
    EXPECT_GT(balloon->Rigidbody()->Velocity().y, 0.0f);
    int lines = 0;
    for (const std::string& text : capture.Texts(LogLevel::Error))
        lines += text.find("Balloon Loose: no spring joint") != std::string::npos ? 1 : 0;
    // Three frames have passed, so a message repeated in every frame would be counted three times.
    EXPECT_EQ(lines, 1);
}

TEST_F(Balloons, AboveTheCeilingAChainOfBalloonsGoesWithItsRegisteredLoad) {
    struct Case {
        const char* name;
        int balloonsInARow;
        bool registeredLoad;
        float height;
    };
    // A height of exactly 500 already counts as reached, while 499.9 does not.
    for (const Case& c : {Case{"one balloon and a crate", 1, true, 500.0f},
                          Case{"two balloons in a row and a crate", 2, true, 500.5f},
                          Case{"an unregistered load stays", 1, false, 501.0f},
                          Case{"below the ceiling nothing goes", 2, true, 499.9f}}) {
        SCOPED_TRACE(c.name);
        GameObject* crate = Box("Crate", {0, c.height - 10, 0});
        // Without a collector the crate has no entity here that could be marked, so that case
        // checks only the balloon.
        CollisionCollector* registered = c.registeredLoad ? Collect(crate) : nullptr;
        std::vector<Balloon*> row;
        Rigidbody* load = crate->GetComponent<Rigidbody>();
        for (int i = 0; i < c.balloonsInARow; ++i) {
            // The top balloon is the one that reaches the height; each holds the one below.
            Balloon* balloon = MakeBalloon("Balloon" + std::to_string(i), {0, c.height - 4.0f * (c.balloonsInARow - 1 - i), 0},
                                           true, false, true);
            Tie(balloon, load, glm::vec3(0.0f));
            load = balloon->Rigidbody();
            row.push_back(balloon);
        }
        Systems->Run();
        const bool gone = c.height >= 500.0f;
        for (Balloon* balloon : row) EXPECT_EQ(World().GetPool<GameObjectDestroy>().Has(EntityOf(balloon)), gone);
        if (registered) {
            EXPECT_EQ(World().GetPool<GameObjectDestroy>().Has(EntityOf(registered)), gone);
        }
        // The marks are taken off by hand, since the next case reads the same pool.
        for (int e : World().Filter<GameObjectDestroy>().End()) World().GetPool<GameObjectDestroy>().Del(e);
        for (Balloon* balloon : row) Remove(balloon->GetGameObject());
        Remove(crate);
    }
}

TEST_F(Balloons, BalloonsTiedInARingStopAtTheFirstOneSeenAgain) {
    LogCapture capture;
    // Only A is above the ceiling; B at 100 is reached through the joint. B's joint leads back to
    // A, so a walk that did not remember its balloons would never end.
    Balloon* a = MakeBalloon("A", {0, 600, 0}, true, false, true);
    Balloon* b = MakeBalloon("B", {0, 100, 0}, true, false, true);
    Tie(a, b->Rigidbody(), glm::vec3(0.0f));
    Tie(b, a->Rigidbody(), glm::vec3(0.0f));
    Systems->Run();
    EXPECT_TRUE(World().GetPool<GameObjectDestroy>().Has(EntityOf(a)));
    EXPECT_TRUE(World().GetPool<GameObjectDestroy>().Has(EntityOf(b)));
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "make a loop"));
}

}  // namespace
