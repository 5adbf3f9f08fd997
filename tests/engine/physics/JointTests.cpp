// The fixed and spring joints: a fixed joint holds the relative pose while its kinematic body is
// moved (also one with no collider, as a reeling hook is), a spring acts only outside its band and
// is solved as a stiff implicit spring, joints follow their bodies through rebuilds, and a body
// that goes leaves no constraint behind.
#include "PhysicsTestSupport.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

// Hook fills Holder and Held with a fresh pair and does not release the one before, so a test that
// calls it in a loop destroys both objects at the end of each pass. The joint it returns sits on
// the hook's object and goes with it.
class Joints : public PhysicsTest {
protected:
    // A kinematic hook at (0, 5, 0) holding a 10 kg crate 2 ahead of it, gravity on.
    FixedJoint* Hook(bool hookHasCollider) {
        Holder = Box("Hook", {0.0f, 5.0f, 0.0f}, 1.0f, true, glm::vec3(0.2f));
        if (!hookHasCollider) Holder->GetGameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
        Held = Box("Crate", {0.0f, 5.0f, 2.0f}, 10.0f);
        FixedJoint* joint = Holder->GetGameObject()->AddComponent<FixedJoint>();
        joint->connectedBody = ObjRef<Rigidbody>(Held);
        return joint;
    }
    // The difference is taken in world axes and not turned into the hook's frame, so comparing it
    // with (0, 0, 2) is right only while the hook keeps its rotation.
    glm::vec3 Offset() const {
        return Held->GetTransform()->Position() - Holder->GetTransform()->Position();
    }
    Rigidbody* Holder = nullptr;
    Rigidbody* Held = nullptr;
};

}  // namespace

TEST_F(Joints, AFixedJointKeepsTheRelativePoseWhileItsKinematicBodyMoves) {
    for (const bool collider : {true, false}) {
        SCOPED_TRACE(collider ? "hook with a collider" : "hook with its collider off");
        FixedJoint* joint = Hook(collider);
        Frame(4);
        float worst = 0.0f;
        for (int i = 1; i <= 96; ++i) {
            Holder->MovePosition({0.05f * i, 5.0f + 0.02f * i, 0.0f});
            Frame();
            // Once moving steadily the crate trails by at most one step's travel (0.054).
            if (i > 16) worst = std::max(worst, glm::length(Offset() - glm::vec3(0.0f, 0.0f, 2.0f)));
        }
        EXPECT_TRUE(joint->IsConnected());
        EXPECT_LT(worst, 0.1f);
        EXPECT_NEAR(Held->GetTransform()->Position().x, 4.8f, 0.1f);
        const glm::quat turn = Held->GetTransform()->Rotation();
        // The absolute value is needed because q and -q are the same rotation. A w of 0.999 is a
        // half angle of about 2.6 degrees, so the crate may have turned by about 5 degrees at the
        // most.
        EXPECT_GT(std::abs(turn.w), 0.999f);
        // Let go, the crate falls away from the hook.
        Object::DestroyImmediate(joint);
        // 64 frames are one second. The crate leaves with the hook's upward speed of 0.02 * 64 =
        // 1.28 m/s, so it needs that time to drop well below the hook.
        Frame(64);
        EXPECT_LT(Held->GetTransform()->Position().y, Holder->GetTransform()->Position().y - 2.0f);
        Object::DestroyImmediate(Holder->GetGameObject());
        Object::DestroyImmediate(Held->GetGameObject());
        Frame();
    }
}

TEST_F(Joints, AFixedJointWithoutConnectedBodyHoldsItsBodyToTheWorld) {
    Rigidbody* crate = Box("Crate", {1.0f, 4.0f, 0.0f}, 10.0f);
    crate->GetTransform()->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    FixedJoint* joint = crate->GetGameObject()->AddComponent<FixedJoint>();
    // An anchor off the centre puts the held point near (1.43, 4, -0.25) in the world. The crate
    // itself must still stay where it is, neither shifted by the anchor nor swinging around it.
    joint->anchor = {0.5f, 0.0f, 0.0f};
    Frame(64);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(crate->GetTransform()->Position().y, 4.0f, 0.02f);
    EXPECT_NEAR(crate->GetTransform()->Position().x, 1.0f, 0.02f);
    const float turned = glm::degrees(glm::angle(crate->GetTransform()->Rotation()));
    EXPECT_NEAR(turned, 30.0f, 1.0f);
}

TEST_F(Joints, ASpringActsOnlyOutsideItsBand) {
    PhysicsWorld::Instance().SetGravity(glm::vec3(0.0f));
    struct Case {
        float Start;     // distance from the anchor along x
        float LowestEnd;  // where it must end up at the least
        float HighestEnd;
    };
    // With a band of 1 to 2, starts at 1.5 and 1.1 must not move at all, 3.0 is pulled in and may
    // end anywhere from 1.0 to 2.1, and 0.4 is pushed out to at least 0.9.
    for (const Case c : {Case{1.5f, 1.5f, 1.5f}, Case{1.1f, 1.1f, 1.1f}, Case{3.0f, 1.0f, 2.1f},
                         Case{0.4f, 0.9f, 2.0f}}) {
        SCOPED_TRACE(c.Start);
        Rigidbody* anchor = Box("Anchor", {0.0f, 0.0f, 0.0f}, 1.0f, true, glm::vec3(0.2f));
        Rigidbody* body = Ball("Body", {c.Start, 0.0f, 0.0f}, 0.1f);
        SpringJoint* spring = body->GetGameObject()->AddComponent<SpringJoint>();
        spring->connectedBody = ObjRef<Rigidbody>(anchor);
        spring->SetConnectedAnchor(glm::vec3(0.0f));
        spring->spring = 200.0f;
        spring->damper = 20.0f;
        spring->minDistance = 1.0f;
        spring->maxDistance = 2.0f;
        Frame(128);
        const float x = body->GetTransform()->Position().x;
        EXPECT_GE(x, c.LowestEnd - 0.03f);
        EXPECT_LE(x, c.HighestEnd + 0.03f);
        // Inside the band there may be no force whatever, so the comparison is exact instead of
        // using the 0.03 margin: even a tiny pull over 128 frames would show.
        if (c.Start >= 1.0f && c.Start <= 2.0f) {
            EXPECT_FLOAT_EQ(x, c.Start);
            EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
        }
        Object::DestroyImmediate(anchor->GetGameObject());
        Object::DestroyImmediate(body->GetGameObject());
        Frame();
    }
}

TEST_F(Joints, AStiffSpringBringsABodyToItsAnchorInAQuarterPeriodWithoutOvershootingItsSpeed) {
    // 1 kg on 1000 N/m: a quarter period of pi/2 / sqrt(1000) = 0.0497 s, top speed 31.6 m/s.
    PhysicsWorld::Instance().SetGravity(glm::vec3(0.0f));
    Rigidbody* body = Ball("Body", {1.0f, 3.0f, 0.0f}, 0.1f, 1.0f);
    // Tied to a kinematic post (an untied spring holds nothing), which no solve moves.
    Rigidbody* post = Box("Post", {0.0f, 3.0f, 0.0f}, 1.0f, true, glm::vec3(0.05f));
    SpringJoint* spring = body->GetGameObject()->AddComponent<SpringJoint>();
    spring->connectedBody = ObjRef<Rigidbody>(post);
    // The ball's way ends at the post's centre, so contact between the two would stop it before it
    // crosses x = 0.
    spring->enableCollision = false;
    spring->SetConnectedAnchor({0.0f, 0.0f, 0.0f});
    spring->spring = 1000.0f;
    float previous = 1.0f;
    float reached = -1.0f;
    float fastest = 0.0f;
    for (int i = 1; i <= 32 && reached < 0.0f; ++i) {
        Frame();
        const float x = body->GetTransform()->Position().x;
        fastest = std::max(fastest, glm::length(body->Velocity()));
        // The crossing falls between two frames, so its time is interpolated along the last step.
        // If x goes from 0.3 to -0.2 in frame 4, the share is 0.3 / 0.5 = 0.6 and the time (3 +
        // 0.6) / 64 = 0.056 s. Without a crossing, reached keeps -1 and the check below fails.
        if (x <= 0.0f) reached = kFrame * (i - 1 + previous / (previous - x));
        previous = x;
    }
    EXPECT_NEAR(reached, 0.0497f, 0.0497f * 0.2f);
    // A solve that adds energy would go over sqrt(1000) = 31.6 m/s for the start at distance 1;
    // the lower limit rejects one that damps the motion away.
    EXPECT_LE(fastest, 31.7f);
    EXPECT_GT(fastest, 10.0f);
}

TEST_F(Joints, JointsHoldThroughTheirBodiesRebuilds) {
    enum class Rebuild { Mass, KinematicAndBack, ColliderAdded, HookScaled };
    for (const Rebuild r : {Rebuild::Mass, Rebuild::KinematicAndBack, Rebuild::ColliderAdded, Rebuild::HookScaled}) {
        SCOPED_TRACE(static_cast<int>(r));
        FixedJoint* joint = Hook(true);
        Frame(8);
        switch (r) {
            case Rebuild::Mass:
                Held->SetMass(40.0f);
                break;
            case Rebuild::KinematicAndBack:
                Held->SetIsKinematic(true);
                Frame(2);
                Held->SetIsKinematic(false);
                break;
            case Rebuild::ColliderAdded: {
                // A second collider off to one side moves the crate's centre of mass.
                GameObject* part = GameObject::Create("Part");
                part->GetTransform()->SetParent(Held->GetTransform(), false);
                part->GetTransform()->SetLocalPosition({1.5f, 0.0f, 0.0f});
                part->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f));
                break;
            }
            case Rebuild::HookScaled:
                // The offset has to stay 2 in world units. Kept in the hook's scaled local units
                // it would grow to 6.
                Holder->GetTransform()->SetLocalScale(glm::vec3(3.0f));
                break;
        }
        for (int i = 1; i <= 64; ++i) {
            Holder->MovePosition({0.03f * i, 5.0f, 0.0f});
            Frame();
        }
        EXPECT_TRUE(joint->IsConnected());
        EXPECT_LT(glm::length(Offset() - glm::vec3(0.0f, 0.0f, 2.0f)), 0.1f);
        // A rebuild has to replace the constraint; a stale one left beside the new one would give
        // a count of 2.
        EXPECT_EQ(PhysicsWorld::Instance().ConstraintCount(), 1u);
        Object::DestroyImmediate(Holder->GetGameObject());
        Object::DestroyImmediate(Held->GetGameObject());
        Frame();
    }
}

TEST_F(Joints, ABodyThatGoesLeavesNoConstraint) {
    enum class Gone { ConnectedDestroyed, ConnectedDestroyedAtFrameEnd, ConnectedDisabled, OwnBodyDisabled };
    for (const Gone g : {Gone::ConnectedDestroyed, Gone::ConnectedDestroyedAtFrameEnd, Gone::ConnectedDisabled,
                         Gone::OwnBodyDisabled}) {
        SCOPED_TRACE(static_cast<int>(g));
        Rigidbody* a = Box("A", {0.0f, 5.0f, 0.0f});
        Rigidbody* b = Box("B", {0.0f, 5.0f, 3.0f}, 1.0f, true);
        SpringJoint* spring = a->GetGameObject()->AddComponent<SpringJoint>();
        spring->connectedBody = ObjRef<Rigidbody>(b);
        spring->spring = 1000.0f;
        FixedJoint* fixed = a->GetGameObject()->AddComponent<FixedJoint>();
        fixed->connectedBody = ObjRef<Rigidbody>(b);
        Frame(4);
        // Both joints must be in the world first, or the zero counted later would prove nothing.
        ASSERT_EQ(PhysicsWorld::Instance().ConstraintCount(), 2u);
        switch (g) {
            case Gone::ConnectedDestroyed:
                Object::DestroyImmediate(b->GetGameObject());
                break;
            case Gone::ConnectedDestroyedAtFrameEnd:
                Object::Destroy(b->GetGameObject());
                break;
            case Gone::ConnectedDisabled:
                // A disabled body still exists and the reference to it stays valid, so the joints
                // have to react to its leaving the simulation and not to a lost object.
                b->SetEnabled(false);
                break;
            case Gone::OwnBodyDisabled:
                a->SetEnabled(false);
                break;
        }
        Frame(2);
        EXPECT_EQ(PhysicsWorld::Instance().ConstraintCount(), 0u);
        EXPECT_FALSE(spring->IsConnected());
        EXPECT_FALSE(fixed->IsConnected());
        Object::DestroyImmediate(a->GetGameObject());
        if (g != Gone::ConnectedDestroyed && g != Gone::ConnectedDestroyedAtFrameEnd)
            Object::DestroyImmediate(b->GetGameObject());
        Frame();
    }
}

TEST_F(Joints, EnableCollisionDecidesWhetherTheJoinedBodiesTouch) {
    PhysicsWorld::Instance().SetGravity(glm::vec3(0.0f));
    for (const bool collide : {false, true}) {
        SCOPED_TRACE(collide);
        Rigidbody* a = Box("A", {0.0f, 5.0f, 0.0f}, 1.0f, true);
        Rigidbody* b = Box("B", {0.5f, 5.0f, 0.0f});
        SpringJoint* spring = b->GetGameObject()->AddComponent<SpringJoint>();
        spring->connectedBody = ObjRef<Rigidbody>(a);
        spring->minDistance = 0.0f;
        // With a band of 0 to 5 the spring is slack at a distance of 0.5, so only contact can move
        // B.
        spring->maxDistance = 5.0f;
        spring->enableCollision = collide;
        Frame(32);
        // The unit boxes overlap by half. When they collide, B is pushed out towards x = 1; when
        // they do not, it stays at 0.5.
        EXPECT_EQ(b->GetTransform()->Position().x > 0.9f, collide) << b->GetTransform()->Position().x;
        Object::DestroyImmediate(a->GetGameObject());
        Object::DestroyImmediate(b->GetGameObject());
        Frame();
    }
}
