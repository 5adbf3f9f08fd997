/*
 * Puts bodies into a small world, steps it frame by frame and compares velocities, poses, counts
 * and warnings with values worked out by hand. A frame is one physics step of kFrame, so a change
 * asked for through a body or a transform is read back after the next Frame. Gravity is turned off
 * where it would blur the number. The later tests cover bad input, joining and leaving at run
 * time, sleep, fast bodies and hulls, and one runs the same scene twice and expects equal states.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

class PhysicsBodies : public PhysicsTest {};

}  // namespace

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsExpected) {
    struct Case {
        ForceMode Mode;
        glm::vec3 Expected;  // for (4, 0, 0) on a body of mass 2 over one 1/64 s step
    };
    // Force and Acceleration act over the step, Impulse and VelocityChange at once, and Force and
    // Impulse are divided by the mass: for mass 2 that gives 0.03125, 0.0625, 2 and 4.
    const Case cases[] = {
        {ForceMode::Force, glm::vec3(4.0f / 2.0f * kFrame, 0, 0)},
        {ForceMode::Acceleration, glm::vec3(4.0f * kFrame, 0, 0)},
        {ForceMode::Impulse, glm::vec3(4.0f / 2.0f, 0, 0)},
        {ForceMode::VelocityChange, glm::vec3(4.0f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        Rigidbody* rb = Box("B", {0, 10, 0}, 2.0f);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        Frame();
        rb->AddForce({4.0f, 0, 0}, c.Mode);
        Frame();
        EXPECT_NEAR(rb->Velocity().x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-6f);
        // Continuous modes act for one step only.
        Frame();
        EXPECT_NEAR(rb->Velocity().x, c.Expected.x, 1e-5f);
        Object::DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(PhysicsBodies, TorqueAndForceAtAPointTurnTheBody) {
    Rigidbody* rb = Box("B", {0, 10, 0}, 6.0f);  // unit cube: inertia m/6 = 1 about each axis
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    Frame();
    rb->AddTorque({0, 2.0f, 0}, ForceMode::Impulse);
    Frame();
    EXPECT_NEAR(rb->AngularVelocity().y, 2.0f, 1e-3f);
    rb->SetAngularVelocity(glm::vec3(0.0f));
    // The impulse acts 1 to the side of the centre, so it gives both motions: 6 / 6 = 1 along z,
    // and a spin of (1, 0, 0) × (0, 0, 6) = (0, -6, 0) over an inertia of 1.
    rb->AddForceAtPosition({0, 0, 6.0f}, rb->WorldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    Frame();
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity().y, -6.0f, 1e-2f);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = Box("Near", {2, 10, 0});
    Rigidbody* far = Box("Far", {-4, 10, 0});
    // Its nearest face is at z = 8.5, outside the radius of 7, so it must get no push at all.
    Rigidbody* out = Box("Out", {0, 10, 9});
    for (Rigidbody* rb : {near, far, out}) rb->SetUseGravity(false);
    Frame();
    for (Rigidbody* rb : {near, far, out})
        rb->AddExplosionForce(10.0f, {0, 10, 0}, 7.0f, 0.0f, ForceMode::Impulse);
    Frame();
    EXPECT_GT(near->Velocity().x, 0.0f);
    EXPECT_LT(far->Velocity().x, 0.0f);
    EXPECT_GT(near->Velocity().x, -far->Velocity().x);
    // Nearest points at 1.5 and 3.5 of 7: pushes of 10 * (1 - d / 7).
    EXPECT_NEAR(near->Velocity().x, 10.0f * (1.0f - 1.5f / 7.0f), 1e-3f);
    EXPECT_NEAR(far->Velocity().x, -10.0f * (1.0f - 3.5f / 7.0f), 1e-3f);
    EXPECT_EQ(out->Velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsBodies, DragSlowsAndFrozenAxesStay) {
    Rigidbody* rb = Box("B", {0, 10, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(2.0f);
    Frame();
    rb->SetVelocity({8, 0, 0});
    Frame();
    // One step of drag takes the linear share 2 / 64 off the speed: 8 becomes 7.75. An exponential
    // decay would give 7.754 and fail the tolerance.
    EXPECT_NEAR(rb->Velocity().x, 8.0f * (1.0f - 2.0f * kFrame), 1e-4f);

    Rigidbody* frozen = Box("F", {5, 10, 0});
    frozen->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Frame();
    frozen->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    frozen->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    Frame(10);
    EXPECT_FLOAT_EQ(frozen->GetTransform()->Position().y, 10.0f);
    EXPECT_NEAR(frozen->Velocity().x, 1.0f, 1e-5f);
    EXPECT_EQ(frozen->AngularVelocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsBodies, KinematicSwitchingKeepsMassAndPlace) {
    Ground();
    Rigidbody* rb = Box("B", {0, 5, 0}, 3.0f, true);
    Frame(30);
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, 5.0f);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    rb->SetIsKinematic(false);
    Frame(10);
    const float fallen = rb->GetTransform()->Position().y;
    EXPECT_LT(fallen, 5.0f);
    rb->SetIsKinematic(true);
    Frame(10);
    // Kinematic again in mid-fall, it has to hang where it was, its falling speed gone.
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, fallen);
    rb->SetIsKinematic(false);
    // A body becoming dynamic starts at rest.
    Frame();
    EXPECT_NEAR(rb->Velocity().y, Physics::Gravity().y * kFrame, 1e-4f);
    Frame(200);
    EXPECT_NEAR(rb->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
}

TEST_F(PhysicsBodies, KinematicMovePositionPushesDynamicBodies) {
    Ground();
    Rigidbody* pusher = Box("Pusher", {-2, 0.5f, 0}, 1.0f, true);
    Rigidbody* crate = Box("Crate", {0, 0.5f, 0});
    Frame(5);
    for (int i = 0; i < 40; ++i) {
        // Forty moves of 2 / 64 add up to 1.25, so the pusher's front face goes from -1.5 to
        // -0.25. The crate's near face starts at -0.5 and has to be pushed at least 0.25.
        pusher->MovePosition(pusher->Position() + glm::vec3(2.0f * kFrame, 0, 0));
        Frame();
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, -2.0f + 80.0f * kFrame, 1e-4f);
    // The velocity it moved at, as contacts and game code see it.
    EXPECT_NEAR(pusher->Velocity().x, 2.0f, 1e-3f);
    EXPECT_GT(crate->GetTransform()->Position().x, 0.1f);
}

TEST_F(PhysicsBodies, TransformSyncBothWays) {
    Rigidbody* rb = Box("B", {0, 10, 0});
    rb->SetUseGravity(false);
    Frame();
    rb->SetVelocity({1, 0, 0});
    Frame();
    // The step wrote the body's pose to the transform.
    EXPECT_NEAR(rb->GetTransform()->Position().x, kFrame, 1e-6f);
    // Game code moves the transform: the body follows before the next step, velocity kept.
    rb->GetTransform()->SetPosition({5, 20, 5});
    rb->GetTransform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Frame();
    EXPECT_NEAR(rb->GetTransform()->Position().x, 5.0f + kFrame, 1e-5f);
    EXPECT_NEAR(rb->GetTransform()->Position().y, 20.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(rb->Rotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))), 1.0f,
                1e-5f);

    // A parent moved by game code carries a kinematic child body and a static collider with it.
    GameObject* parent = GameObject::Create("Parent");
    Rigidbody* child = Box("Child", {0, 0, 0}, 1.0f, true);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    GameObject* wall = StaticBox("Wall", {0, 0, 0});
    wall->GetTransform()->SetParent(parent->GetTransform(), false);
    wall->GetTransform()->SetLocalPosition({0, 0, 3});
    Frame();
    // Only the parent's transform is written; the child body and the wall must pick the move up
    // through the hierarchy before the step, or the rays below would hit them at their old height.
    parent->GetTransform()->SetPosition({0, 50, 0});
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 60, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetRigidbody(), child);
    EXPECT_NEAR(hit.Point.y, 50.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 60, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetCollider(), wall->GetComponent<BoxCollider>());
}

TEST_F(PhysicsBodies, SameSceneSteppedTwiceGivesIdenticalStates) {
    // The bodies are left in the world when run returns, so it may be called again only after the
    // loop has been replaced. Three layers of nine boxes stand slightly apart so that they fall,
    // touch and push: box 14, for example, is at (1.2, 2.2, 1.1) with mass 1 + 14 % 4 = 3.
    auto run = [&] {
        Ground();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 27; ++i)
            bodies.push_back(
                Box("B" + std::to_string(i),
                    {float(i % 3) * 1.1f - 1.0f, 1.0f + float(i / 9) * 1.2f, float((i / 3) % 3) * 1.1f},
                    1.0f + float(i % 4)));
        bodies.push_back(Ball("Ball", {0.3f, 6.0f, 0.7f}));
        Frame(240);
        std::vector<float> state;
        for (Rigidbody* rb : bodies) {
            const glm::vec3 p = rb->GetTransform()->Position();
            const glm::quat q = rb->GetTransform()->Rotation();
            const glm::vec3 v = rb->Velocity();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    // A fresh loop, as a new match or a new process would start.
    Loop.reset();
    // The old loop is already gone here; assigning the new one directly would construct it while
    // the old one still existed. The time step and the scene source are then set again before
    // Boot.
    Loop = std::make_unique<EngineLoop>();
    Time::SetFixedDeltaTime(kFrame);
    SceneManager::AddSource(Source);
    Loop->Boot("Main");
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Equality without a tolerance, over 28 bodies with ten floats each: a difference of any size
    // would mean that two runs can drift apart.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PhysicsBodies, BadValuesWarnOnceNamingTheObjectAndNeverExplode) {
    LogCapture capture;
    Rigidbody* rb = Box("Crate", {0, 10, 0});
    rb->SetMass(0.0f);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "'Crate': mass 0"));
    EXPECT_GT(rb->Mass(), 0.0f);
    rb->SetMass(-5.0f);
    EXPECT_GT(rb->Mass(), 0.0f);
    capture.Clear();
    const float nan = std::nanf("");
    rb->SetVelocity({nan, 0, 0});
    rb->AddForce({0, nan, 0});
    // One warning for the velocity and one for the force; both values are refused, which is why
    // the next step still ends in a finite place.
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "'Crate': velocity"));
    Frame();
    EXPECT_TRUE(std::isfinite(rb->GetTransform()->Position().x));

    // NaN written to the transform: the body stays where it was.
    capture.Clear();
    const glm::vec3 before = rb->GetTransform()->Position();
    rb->GetTransform()->SetPosition({nan, 1, 1});
    Frame();
    // The bad pose is reported once and the body's own pose is put back, so x returns to its old
    // value. For y the check asks only for a finite number, because the body keeps falling.
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "'Crate'"));
    EXPECT_NEAR(rb->GetTransform()->Position().x, before.x, 1e-4f);
    EXPECT_TRUE(std::isfinite(rb->GetTransform()->Position().y));

    // A zero-size collider is clamped with one warning and the world keeps going.
    capture.Clear();
    GameObject* flat = GameObject::Create("Flat");
    flat->AddComponent<BoxCollider>()->SetSize({0, 1, 1});
    Rigidbody* flatBody = flat->AddComponent<Rigidbody>();
    Frame(10);
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "'Flat'"));
    EXPECT_TRUE(std::isfinite(flatBody->GetTransform()->Position().y));
    // There is no ground in this test, so a body that still works falls below its start at y = 0.
    EXPECT_LT(flatBody->GetTransform()->Position().y, 0.0f);
}

TEST_F(PhysicsBodies, BodiesAndCollidersJoinAndLeaveAtRunTime) {
    Ground();
    GameObject* o = StaticBox("Crate", {0, 3, 0});
    Frame(5);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().y, 3.0f);  // a static collider stays
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    EXPECT_EQ(o->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    Frame(5);
    EXPECT_LT(o->GetTransform()->Position().y, 3.0f);
    Object::DestroyImmediate(rb);
    EXPECT_EQ(o->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    const float y = o->GetTransform()->Position().y;
    Frame(5);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().y, y);
    // The crate is a static collider again: no body left, two colliders with the ground.
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 2u);
}

TEST_F(PhysicsBodies, CentreOfMassAndInertia) {
    Rigidbody* rb = Box("B", {0, 10, 0}, 6.0f);
    rb->SetUseGravity(false);
    Frame();
    EXPECT_NEAR(glm::length(rb->CenterOfMass()), 0.0f, 1e-6f);
    EXPECT_NEAR(rb->InertiaTensor().x, 1.0f, 1e-3f);
    rb->SetCenterOfMass({0.5f, 0, 0});
    Frame();
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 0.5f, 1e-5f);
    // A push through the new centre does not turn the body.
    rb->AddForceAtPosition({0, 0, 1}, rb->WorldCenterOfMass(), ForceMode::Impulse);
    Frame();
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.0f, 1e-5f);
    rb->ResetCenterOfMass();
    Frame();
    EXPECT_NEAR(rb->WorldCenterOfMass().x, rb->GetTransform()->Position().x, 1e-5f);
}

TEST_F(PhysicsBodies, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    StaticBox("Wall", {0, 10, 5}, {4, 4, 0.1f});
    Rigidbody* slow = Ball("Bullet", {0, 10, 0}, 0.05f, 0.1f);
    slow->SetUseGravity(false);
    slow->SetDetectionMode(CollisionDetectionMode::Continuous);
    Frame();
    // At 300 m/s the ball moves 4.69 per step: from 4.69 to 9.38 in the second, right past the
    // wall's 0.1 of thickness at z = 5. Checking only end positions would miss the hit.
    slow->SetVelocity({0, 0, 300});
    Frame(10);
    EXPECT_LT(slow->GetTransform()->Position().z, 5.0f);
}

TEST_F(PhysicsBodies, SleepControl) {
    Rigidbody* rb = Box("B", {0, 10, 0});
    Frame();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Frame(10);
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, rb->Position().y);
    const float y = rb->GetTransform()->Position().y;
    // The margin leaves room for the one step it fell before Sleep; awake, it would have dropped
    // on through the ten frames.
    EXPECT_NEAR(y, 10.0f, 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    // A force wakes it.
    rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    Frame();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->GetTransform()->Position().y, y);
    rb->Sleep();
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Frame(5);
    EXPECT_LT(rb->Velocity().y, 1.0f);
}

TEST_F(PhysicsBodies, MeshCollidersOnBodiesUseTheirHull) {
    auto cube = std::make_shared<CollisionMesh>();
    // The bits of i choose the signs: i = 5 is binary 101 and gives (0.5, -0.5, 0.5), and the
    // eight values give all corners.
    for (int i = 0; i < 8; ++i)
        cube->Vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube->Indices = {0, 1, 2, 1, 3, 2};  // a face is enough: a body only ever uses the hull
    Ground();
    LogCapture capture;
    // The convex case has to come first, because the capture is not cleared between passes: no
    // warning so far, then one in total once the non-convex mesh has its hull used.
    for (bool convex : {true, false}) {
        SCOPED_TRACE(convex);
        GameObject* o = GameObject::Create("Rock");
        o->GetTransform()->SetPosition({0, 2, 0});
        auto* mesh = o->AddComponent<MeshCollider>();
        mesh->SetSharedMesh(cube);
        mesh->SetConvex(convex);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        Frame(150);
        EXPECT_NEAR(rb->GetTransform()->Position().y, 0.5f, 0.03f);
        EXPECT_NEAR(mesh->GetBounds().Size().y, 1.0f, 0.02f);
        EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), convex ? 0u : 1u);
        if (!convex) {
            EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "'Rock'"));
        }
        Object::DestroyImmediate(o);
    }
}
