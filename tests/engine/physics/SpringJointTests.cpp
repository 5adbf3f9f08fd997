// The spring joint: it pulls or pushes the two bodies back towards the band between its minimum
// and maximum distance and holds nothing inside it, takes its connected anchor where the anchor
// was, keeps the tied bodies from colliding unless asked, and holds nothing once untied or
// once the connected body is gone.
#include "PhysicsTestSupport.h"
#include "engine/physics/SpringJoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

class SpringJoints : public PhysicsTest {
protected:
    // Two floating 0.2 m boxes of 1 kg, `distance` apart along y, the top one holding the joint.
    SpringJoint* Pair(float distance) {
        Top = Box("Top", {0, distance, 0}, 1.0f, false, glm::vec3(0.2f));
        Bottom = Box("Bottom", {0, 0, 0}, 1.0f, false, glm::vec3(0.2f));
        Top->SetUseGravity(false);
        Bottom->SetUseGravity(false);
        SpringJoint* joint = Top->GetGameObject()->AddComponent<SpringJoint>();
        joint->spring = 10.0f;
        joint->damper = 0.0f;
        return joint;
    }
    Rigidbody* Top = nullptr;
    Rigidbody* Bottom = nullptr;
};

}  // namespace

TEST_F(SpringJoints, ItPullsOnlyOutsideItsBandEquallyOnBothBodies) {
    struct Case {
        float distance;
        float sign;  // of the upper body's push along y: -1 down, 0 none, 1 up
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{2.5f, 0.0f}, Case{4.0f, -1.0f}}) {
        SpringJoint* joint = Pair(c.distance);
        joint->minDistance = 2.0f;
        joint->maxDistance = 3.0f;
        Frame();  // untied, it holds nothing
        ASSERT_EQ(Top->Velocity(), glm::vec3(0.0f)) << c.distance;
        joint->SetConnectedBody(Bottom);
        joint->SetConnectedAnchor(glm::vec3(0.0f));  // the bottom box's centre
        Frame();
        const float vy = Top->Velocity().y;
        if (c.sign == 0.0f) {
            EXPECT_EQ(vy, 0.0f) << c.distance;
        } else {
            EXPECT_GT(vy * c.sign, 0.0f) << c.distance;
            EXPECT_NEAR(vy, -Bottom->Velocity().y, 1e-5f) << "equal and opposite, " << c.distance;
            // 1 m outside the band at 10 N/m on 1 kg for one 1/64 s step.
            EXPECT_NEAR(std::abs(vy), 10.0f / 64, 1e-3f) << c.distance;
        }
        Object::DestroyImmediate(Top->GetGameObject());
        Object::DestroyImmediate(Bottom->GetGameObject());
    }
}

TEST_F(SpringJoints, TheDamperSlowsTheBodiesMovingApart) {
    float speeds[2];
    for (int damped = 0; damped < 2; ++damped) {
        SpringJoint* joint = Pair(3.0f);
        joint->maxDistance = 2.0f;
        joint->damper = damped ? 5.0f : 0.0f;
        Frame();
        Top->SetVelocity({0, 1, 0});
        joint->SetConnectedBody(Bottom);
        joint->SetConnectedAnchor(glm::vec3(0.0f));
        Frame();
        speeds[damped] = Top->Velocity().y;
        Object::DestroyImmediate(Top->GetGameObject());
        Object::DestroyImmediate(Bottom->GetGameObject());
    }
    EXPECT_LT(speeds[1], speeds[0]);
    // Solved implicitly, one step of the damper takes off no more than an explicit step would
    // (5 N·s/m at 1 m/s for 1/64 s on 1 kg), and clearly something.
    EXPECT_GT(speeds[0] - speeds[1], 0.01f);
    EXPECT_LE(speeds[0] - speeds[1], 5.0f * 1.0f / 64 + 1e-3f);
}

TEST_F(SpringJoints, TheConnectedAnchorIsTakenWhereTheAnchorWasOrAsSet) {
    SpringJoint* joint = Pair(4.0f);
    Bottom->GetTransform()->SetPosition({1, 0, 0});
    joint->anchor = {0, -0.5f, 0};
    joint->SetConnectedBody(Bottom);
    const glm::vec3 automatic = joint->ConnectedAnchor();
    EXPECT_NEAR(glm::distance(automatic, glm::vec3(-1, 3.5f, 0)), 0.0f, 1e-5f);
    joint->SetConnectedAnchor({0, 0.1f, 0});
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    glm::vec3 own, other;
    ASSERT_TRUE(joint->WorldAnchors(own, other));
    EXPECT_NEAR(glm::distance(own, glm::vec3(0, 3.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(other, glm::vec3(1, 0.1f, 0)), 0.0f, 1e-5f);
}

TEST_F(SpringJoints, TiedBodiesPassThroughEachOtherUnlessCollisionIsOn) {
    for (bool collide : {false, true}) {
        // The top falls onto the bottom, which rests on the ground.
        Ground(0.0f);
        SpringJoint* joint = Pair(3.0f);
        Top->SetUseGravity(true);
        Bottom->GetTransform()->SetPosition({0, 0.1f, 0});
        Bottom->SetIsKinematic(true);
        joint->spring = 0.0f;
        joint->enableCollision = collide;
        joint->SetConnectedBody(Bottom);
        Frame(128);
        const float y = Top->Position().y;
        if (collide)
            EXPECT_GT(y, 0.25f) << "resting on the bottom box";
        else
            EXPECT_LT(y, 0.15f) << "through the bottom box, onto the ground";
        Object::DestroyImmediate(Top->GetGameObject());
        Object::DestroyImmediate(Bottom->GetGameObject());
        Object::DestroyImmediate(GameObject::Find("Ground"));
    }
}

TEST_F(SpringJoints, ItHoldsNothingOnceTheConnectedBodyIsGone) {
    SpringJoint* joint = Pair(10.0f);
    joint->maxDistance = 1.0f;
    Frame();
    joint->SetConnectedBody(Bottom);
    joint->SetConnectedAnchor(glm::vec3(0.0f));
    Frame();
    const glm::vec3 pulled = Top->Velocity();
    EXPECT_LT(pulled.y, 0.0f);
    Object::DestroyImmediate(Bottom->GetGameObject());
    glm::vec3 own, other;
    EXPECT_FALSE(joint->WorldAnchors(own, other));
    Frame();
    EXPECT_NEAR(glm::distance(Top->Velocity(), pulled), 0.0f, 1e-6f);
}
