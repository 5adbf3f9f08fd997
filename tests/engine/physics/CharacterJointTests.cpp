// The character joint: a cone-twist constraint between two bodies that holds the anchors
// together, keeps the swing within its limit, lets its connected anchor be read and moved, and
// lets the joined bodies pass through each other.
#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::test;

namespace {

class CharacterJoints : public PhysicsTest {
protected:
    // A kinematic block at (0, 10, 0) and a box hanging 1 below it, joined at the block's bottom.
    CharacterJoint* Hang(float swingLimit = 40.0f) {
        Top = Box("Top", {0.0f, 10.0f, 0.0f}, 1.0f, true);
        Bottom = Box("Bottom", {0.0f, 9.0f, 0.0f}, 1.0f, false, {0.4f, 1.0f, 0.4f});
        CharacterJoint* joint = Bottom->GetGameObject()->AddComponent<CharacterJoint>();
        joint->connectedBody = ObjRef<Rigidbody>(Top);
        joint->anchor = {0.0f, 0.5f, 0.0f};
        joint->axis = {0.0f, 1.0f, 0.0f};
        joint->swingAxis = {1.0f, 0.0f, 0.0f};
        joint->swing1Limit = swingLimit;
        joint->swing2Limit = swingLimit;
        return joint;
    }
    float Gap(CharacterJoint& joint) const {
        const glm::vec3 a = Bottom->GetTransform()->TransformPoint(joint.anchor);
        const glm::vec3 b = Top->GetTransform()->TransformPoint(joint.ConnectedAnchor());
        return glm::length(a - b);
    }
    float TiltDegrees() const {
        const glm::vec3 up = Bottom->GetTransform()->Up();
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
    Rigidbody* Top = nullptr;
    Rigidbody* Bottom = nullptr;
};

}  // namespace

TEST_F(CharacterJoints, AHangingBodyStaysOnItsAnchorWhereItWouldOtherwiseFall) {
    CharacterJoint* joint = Hang();
    Frame(128);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_LT(Gap(*joint), 0.02f);
    EXPECT_NEAR(Bottom->GetTransform()->Position().y, 9.0f, 0.05f);

    // Without the joint the same box falls.
    joint->SetEnabled(false);
    Frame(64);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(Bottom->GetTransform()->Position().y, 7.5f);
}

TEST_F(CharacterJoints, TheConnectedAnchorIsTheAnchorSeenFromTheConnectedBodyAndCanBeMoved) {
    CharacterJoint* joint = Hang();
    // The anchor (0, 0.5, 0) of the bottom box is the top block's (0, -0.5, 0).
    const glm::vec3 configured = joint->ConnectedAnchor();
    EXPECT_NEAR(configured.x, 0.0f, 1e-5f);
    EXPECT_NEAR(configured.y, -0.5f, 1e-5f);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    Frame(16);

    // Moving it 2 to the side drags the hanging box along (damped, so that it comes to rest).
    Bottom->SetDrag(3.0f);
    Bottom->SetAngularDrag(3.0f);
    joint->SetConnectedAnchor({2.0f, -0.5f, 0.0f});
    EXPECT_EQ(joint->ConnectedAnchor(), glm::vec3(2.0f, -0.5f, 0.0f));
    Frame(256);
    EXPECT_LT(Gap(*joint), 0.05f);
    EXPECT_NEAR(Bottom->GetTransform()->Position().x, 2.0f, 0.1f);
}

TEST_F(CharacterJoints, TheSwingStaysWithinItsLimit) {
    struct Case {
        float Limit;
        bool Beyond30;
    };
    for (const Case c : {Case{15.0f, false}, Case{80.0f, true}}) {
        SCOPED_TRACE(c.Limit);
        CharacterJoint* joint = Hang(c.Limit);
        Frame(2);
        Bottom->AddForceAtPosition({6.0f, 0.0f, 0.0f},
                                   Bottom->GetTransform()->Position() + glm::vec3(0, -0.5f, 0),
                                   ForceMode::Impulse);
        float most = 0.0f;
        for (int i = 0; i < 64; ++i) {
            Frame();
            most = std::max(most, TiltDegrees());
        }
        EXPECT_EQ(most > 30.0f, c.Beyond30) << most;
        if (!c.Beyond30) {
            EXPECT_LT(most, c.Limit + 5.0f);
        }
        EXPECT_LT(Gap(*joint), 0.1f);
        Object::DestroyImmediate(Top->GetGameObject());
        Object::DestroyImmediate(Bottom->GetGameObject());
        Frame();
    }
}

TEST_F(CharacterJoints, JoinedBodiesDoNotCollideWithEachOther) {
    // Two boxes overlapping by half: joined, neither pushes nor reports the other.
    Rigidbody* a = Box("A", {0.0f, 10.0f, 0.0f}, 1.0f, true);
    Rigidbody* b = Box("B", {0.5f, 10.0f, 0.0f});
    b->SetUseGravity(false);
    CharacterJoint* joint = b->GetGameObject()->AddComponent<CharacterJoint>();
    joint->connectedBody = ObjRef<Rigidbody>(a);
    Log(b, "B");
    Frame(32);
    EXPECT_EQ(Count("B.CollisionEnter:A"), 0);
    EXPECT_NEAR(b->GetTransform()->Position().x, 0.5f, 0.01f);

    // The same pair without the joint is pushed apart and reported.
    Object::DestroyImmediate(joint);
    Frame(32);
    EXPECT_EQ(Count("B.CollisionEnter:A"), 1);
    EXPECT_GT(b->GetTransform()->Position().x, 0.9f);
}

TEST_F(CharacterJoints, AJointWhoseBodyGoesIsDroppedSafely) {
    CharacterJoint* joint = Hang();
    Frame(4);
    ASSERT_TRUE(joint->IsConnected());
    Object::DestroyImmediate(Top->GetGameObject());
    Frame(8);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(Bottom->GetTransform()->Position().y, 9.0f);
}

TEST_F(CharacterJoints, ARestingLimbJoinsAtItsAnchorOnceItGoesLimpThoughItsColliderIsOffItsOrigin) {
    // A ragdoll's limb at rest: kinematic, its collider off, hanging from its origin at the block's bottom.
    Rigidbody* top = Box("Top", {0.0f, 10.0f, 0.0f}, 1.0f, true);
    GameObject* limb = GameObject::Create("Limb");
    limb->GetTransform()->SetPosition({0.0f, 9.5f, 0.0f});
    BoxCollider* box = limb->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 1.0f, 0.4f});
    box->SetCenter({0.0f, -0.5f, 0.0f});
    box->SetEnabled(false);
    Rigidbody* body = limb->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    CharacterJoint* joint = limb->AddComponent<CharacterJoint>();
    joint->connectedBody = ObjRef<Rigidbody>(top);
    joint->axis = {0.0f, 1.0f, 0.0f};
    Frame(4);
    EXPECT_FALSE(joint->IsConnected());

    // While it rests, the body reads where its transform puts it.
    limb->GetTransform()->SetPosition({0.0f, 9.4f, 0.0f});
    EXPECT_NEAR(body->Position().y, 9.4f, 1e-5f);
    limb->GetTransform()->SetPosition({0.0f, 9.5f, 0.0f});
    Frame();

    box->SetEnabled(true);
    body->SetIsKinematic(false);
    body->SetDrag(2.0f);
    Frame(128);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(limb->GetTransform()->Position().y, 9.5f, 0.05f);
    EXPECT_NEAR(limb->GetTransform()->Position().x, 0.0f, 0.05f);
}

TEST_F(CharacterJoints, AKinematicBodyWithNoColliderMovedByTheGameKeepsItsTurn) {
    GameObject* o = GameObject::Create("Mover");
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Frame();
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    o->GetTransform()->SetRotation(turned);
    Frame();
    body->MovePosition({3.0f, 1.0f, 0.0f});
    Frame();
    EXPECT_NEAR(o->GetTransform()->Position().x, 3.0f, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(o->GetTransform()->Rotation(), turned)), 0.9999f);
}
