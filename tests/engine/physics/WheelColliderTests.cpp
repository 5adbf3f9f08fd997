/*
 * Builds a four-wheeled car from a box body and wheel colliders, steps it at 64 frames a second
 * and compares what the wheels report with figures worked out by hand. Most tests follow one path:
 * lay a ground, make or settle a car, set torque, brake, steer or velocity, run frames, then read
 * the ground hit, spin and pose. Wheel state comes from physics steps, so a setting shows in the
 * results after a frame has run. Loops that build a car per case destroy it and its ground before
 * the next, since both would stand in the same place. The last two tests check loaded values and
 * the friction curve without stepping.
 */
#include "PhysicsTestSupport.h"

#include "engine/content/ContentTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Reflect.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

// MakeCar gives the radius and travel to the wheels and the expectations use the same constants,
// so changing one here moves both sides together.
constexpr float kRadius = 0.37f;
constexpr float kTravel = 0.3f;
// Used for the expected wheel loads and not handed to the world, so it has to agree with the
// gravity the world applies.
constexpr float kG = 9.81f;

// A car body (a flat box) on four wheels at (±0.8, 0, ±1.3); the front pair comes first.
struct Car {
    // Borrowed pointers: the struct destroys nothing itself, and its helpers dereference them
    // unchecked, so they may be used only while the body and the wheels they touch are alive.
    Rigidbody* Body = nullptr;
    GameObject* Floor = nullptr;  // made with the car, if any
    // Order is front left, front right, rear left, rear right, as in MakeCar's spots; Front, Rear
    // and the tests that index directly rely on it.
    std::array<WheelCollider*, 4> Wheels{};
    WheelCollider* FrontLeft() const { return Wheels[0]; }
    glm::vec3 Position() const { return Body->GetTransform()->Position(); }
    glm::vec3 Forward() const { return Body->GetTransform()->Forward(); }
    float ForwardSpeed() const { return glm::dot(Body->Velocity(), Forward()); }
    void Each(const std::function<void(WheelCollider&)>& fn) const {
        for (WheelCollider* w : Wheels) fn(*w);
    }
    void Front(const std::function<void(WheelCollider&)>& fn) const {
        fn(*Wheels[0]);
        fn(*Wheels[1]);
    }
    void Rear(const std::function<void(WheelCollider&)>& fn) const {
        fn(*Wheels[2]);
        fn(*Wheels[3]);
    }
};

// Target 0 is full droop and 1 full compression, so a resting pivot stands the unused travel plus
// one radius above the ground: 0.5 * 0.3 + 0.37 = 0.52 m at the default, 0.8 * 0.3 + 0.37 = 0.61 m
// at target 0.2.
class WheelColliders : public PhysicsTest {
protected:
    // The height of the car's pivot above the ground when its wheels rest at the target.
    static float RestHeight(float target = 0.5f) { return (1.0f - target) * kTravel + kRadius; }

    // Lays no ground and leaves Floor null, so a caller that adds its own ground must also destroy
    // it. At rest height the body's box ends 0.52 - 0.25 = 0.27 m above the ground, so the wheels
    // alone carry it.
    Car MakeCar(glm::vec3 position, float mass = 1200.0f, float target = 0.5f) {
        Car car;
        GameObject* o = GameObject::Create("Car");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
        car.Body = o->AddComponent<Rigidbody>();
        car.Body->SetMass(mass);
        const glm::vec3 spots[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (size_t i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Wheel" + std::to_string(i));
            // The wheel is parented before its collider is added, and the car already has its
            // Rigidbody, so a body is there to be found above the wheel from the start.
            w->GetTransform()->SetParent(o->GetTransform(), false);
            w->GetTransform()->SetLocalPosition(spots[i]);
            WheelCollider* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(kRadius);
            wheel->SetSuspensionDistance(kTravel);
            // Read, change and write back, so that only the target differs and the spring and
            // damper keep the wheel's own values.
            WheelSuspension s = wheel->SuspensionSpring();
            s.targetPosition = target;
            wheel->SetSuspensionSpring(s);
            car.Wheels[i] = wheel;
        }
        return car;
    }
    // A car that has settled on its wheels on a ground of its own at y = 0.
    Car SettledCar(float mass = 1200.0f) {
        GameObject* floor = Ground();
        // Starting 5 cm high, the wheels already reach the ground: at full travel they would hang
        // to 0.57 - 0.3 - 0.37 = -0.1 m. The 128 frames, two seconds, let the bounce die out.
        Car car = MakeCar({0, RestHeight() + 0.05f, 0}, mass);
        car.Floor = floor;
        Frame(128);
        return car;
    }
    // The wheels are children of the body's object and go with it. Floor is null for a car
    // straight from MakeCar, whose ground is then left standing.
    static void Remove(const Car& car) {
        Object::DestroyImmediate(car.Body->GetGameObject());
        if (car.Floor) Object::DestroyImmediate(car.Floor);
    }
};

}  // namespace

TEST_F(WheelColliders, ACarComesToRestWithEveryWheelAtItsTargetPosition) {
    struct Case {
        float Mass, Target;
    };
    // Light and heavy cars alike: the spring carries each wheel's weight share at the target.
    for (const Case c : {Case{1200.0f, 0.5f}, Case{150.0f, 0.5f}, Case{1500.0f, 0.2f}}) {
        SCOPED_TRACE(c.Mass);
        GameObject* ground = Ground();
        // From 0.2 m above rest the hanging wheels clear the ground, by 5 cm at target 0.5, so the
        // car really drops and the suspension has to catch it and settle within four seconds.
        Car car = MakeCar({0, RestHeight(c.Target) + 0.2f, 0}, c.Mass, c.Target);
        Frame(256);
        EXPECT_NEAR(car.Position().y, RestHeight(c.Target), 2e-3f);
        EXPECT_NEAR(glm::length(car.Body->Velocity()), 0.0f, 0.01f);
        // Level: no wheel carries more than its share.
        EXPECT_LT(glm::length(car.Body->GetTransform()->Up() - glm::vec3(0, 1, 0)), 1e-4f);
        car.Each([&](WheelCollider& w) {
            WheelHit hit;
            ASSERT_TRUE(w.GetGroundHit(hit));
            // A quarter of the weight, 2943 N for 1200 kg. The tolerance is 1% of the whole
            // weight, which is 4% of one wheel's share.
            EXPECT_NEAR(hit.Force, c.Mass * kG / 4.0f, c.Mass * kG * 0.01f);
            EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
            EXPECT_FLOAT_EQ(w.SprungMass(), c.Mass / 4.0f);
            glm::vec3 hub;
            glm::quat turn;
            w.GetWorldPose(hub, turn);
            // The hub sits one radius above the ground.
            EXPECT_NEAR(hub.y, kRadius, 0.01f);
        });
        Object::DestroyImmediate(car.Body->GetGameObject());
        Object::DestroyImmediate(ground);
    }
}

TEST_F(WheelColliders, MotorTorqueDrivesTheCarAlongItsForward) {
    for (float torque : {300.0f, -300.0f}) {
        SCOPED_TRACE(torque);
        GameObject* ground = Ground();
        Car car = MakeCar({0, RestHeight(), 0});
        Frame(64);
        const glm::vec3 start = car.Position();
        // Only the rear pair is driven, so the front wheels turn by rolling alone and the speed
        // check below covers both kinds.
        car.Rear([&](WheelCollider& w) { w.SetMotorTorque(torque); });
        Frame(128);
        // Two wheels of 300 N·m at 0.37 m on 1200 kg: 1.35 m/s² for two seconds.
        const float expected = 2.0f * torque / kRadius / 1200.0f * 2.0f;
        EXPECT_NEAR(car.ForwardSpeed(), expected, std::abs(expected) * 0.1f);
        const glm::vec3 moved = car.Position() - start;
        // Multiplying by the torque folds both directions into one check: forward is +z for 300
        // and -z for -300.
        EXPECT_GT(moved.z * torque, 0.0f);
        EXPECT_NEAR(moved.x, 0.0f, 0.02f);
        // The rolling wheels turn with the ground.
        car.Each([&](WheelCollider& w) {
            // Turns per minute to rim speed: at 2.7 m/s a 0.37 m wheel turns at 7.3 rad/s, about
            // 70 rpm.
            EXPECT_NEAR(w.Rpm() * 2.0f * 3.14159265f / 60.0f * kRadius, car.ForwardSpeed(), 0.05f);
        });
        Object::DestroyImmediate(car.Body->GetGameObject());
        Object::DestroyImmediate(ground);
    }
}

TEST_F(WheelColliders, BrakesSlowTheCarByTheirTorqueAndHoldItOnASlope) {
    for (float brake : {50.0f, 400.0f}) {
        SCOPED_TRACE(brake);
        Car car = SettledCar();
        car.Body->SetVelocity(car.Forward() * 6.0f);
        // One frame passes before the starting speed is read, so whatever the sudden 6 m/s does in
        // its first step is not counted as braking.
        Frame();
        const float before = car.ForwardSpeed();
        car.Each([&](WheelCollider& w) { w.SetBrakeTorque(brake); });
        Frame(32);
        const float decel = (before - car.ForwardSpeed()) / (32 * kFrame);
        // Four wheels hold with the brake plus their own drag at the mean rolling speed.
        const float spin = (before + car.ForwardSpeed()) / 2.0f / kRadius;
        // The damping rate times the spin is a torque, so it adds to the brake. At 400 N·m the
        // brake part alone gives 4 * 400 / 0.37 / 1200 = 3.6 m/s².
        const float hold = brake + car.FrontLeft()->WheelDampingRate() * spin;
        EXPECT_NEAR(decel, 4.0f * hold / kRadius / 1200.0f, 4.0f * hold / kRadius / 1200.0f * 0.1f);
        Frame(320);
        // The strong brake needs under two seconds from 6 m/s. At 50 N·m the car loses only about
        // 0.45 m/s² to the brakes and may still be rolling here, so its speed is not checked.
        if (brake > 100.0f) {
            EXPECT_NEAR(car.ForwardSpeed(), 0.0f, 1e-3f);
        }
        Remove(car);
    }

    // On a 6° slope a braked car stays where it stopped; a free one rolls down.
    for (bool braked : {true, false}) {
        SCOPED_TRACE(braked);
        GameObject* slope = Ground(0.0f, "Slope");
        // The box turns about its own centre, 1 m below its top, which lifts the surface under the
        // origin by only about 5 mm, so RestHeight still fits. Downhill is +z.
        slope->GetTransform()->SetRotation(glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0)));
        Car car = MakeCar({0, RestHeight() + 0.1f, 0});
        // The car takes the slope's tilt so that all four wheels meet it together.
        car.Body->GetTransform()->SetRotation(slope->GetTransform()->Rotation());
        car.Each([&](WheelCollider& w) { w.SetBrakeTorque(braked ? 800.0f : 0.0f); });
        Frame(64);
        const glm::vec3 settled = car.Position();
        Frame(128);
        const float drift = glm::length(car.Position() - settled);
        if (braked)
            EXPECT_LT(drift, 0.01f);
        else
            EXPECT_GT(drift, 0.5f);
        Object::DestroyImmediate(car.Body->GetGameObject());
        Object::DestroyImmediate(slope);
    }
}

TEST_F(WheelColliders, APositiveSteerAngleTurnsTheCarRight) {
    for (float steer : {20.0f, -20.0f}) {
        SCOPED_TRACE(steer);
        Car car = SettledCar();
        // Steering and drive are both needed: without the rear torque the car would stand still
        // and its heading could not change.
        car.Front([&](WheelCollider& w) { w.SetSteerAngle(steer); });
        car.Rear([&](WheelCollider& w) { w.SetMotorTorque(250.0f); });
        Frame(192);
        // Right is +X: the heading and the path both bend that way.
        EXPECT_GT(car.Forward().x * steer, 0.1f * std::abs(steer));
        EXPECT_GT(car.Position().x * steer, 0.0f);
        EXPECT_GT(car.Position().z, 1.0f);
        // A steered wheel's model turns with it.
        glm::vec3 hub;
        glm::quat turn;
        car.FrontLeft()->GetWorldPose(hub, turn);
        // Its axle, which the wheel's roll leaves alone.
        const glm::vec3 axle =
            glm::inverse(car.Body->GetTransform()->Rotation()) * (turn * glm::vec3(1, 0, 0));
        // A turn of +20° about y takes the axle (1, 0, 0) to (0.94, 0, -0.34), hence the minus
        // sign on z. The body's own rotation was taken out above, leaving the steer angle.
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), steer, 0.5f);
        Remove(car);
    }
}

TEST_F(WheelColliders, AWheelInTheAirIsNotGroundedAndHangsAtFullTravel) {
    Ground();
    Car car = MakeCar({0, 4.0f, 0});
    glm::vec3 hung;
    glm::quat upright;
    car.FrontLeft()->GetWorldPose(hung, upright);
    EXPECT_NEAR(hung.y, 4.0f - kTravel, 1e-5f);  // before its first step too
    car.Rear([&](WheelCollider& w) { w.SetMotorTorque(300.0f); });
    Frame(8);
    car.Each([&](WheelCollider& w) {
        EXPECT_FALSE(w.IsGrounded());
        WheelHit hit;
        // A marker value, to show that a failed query leaves the caller's hit untouched.
        hit.Force = -1.0f;
        EXPECT_FALSE(w.GetGroundHit(hit));
        EXPECT_EQ(hit.Force, -1.0f);
        glm::vec3 hub;
        glm::quat turn;
        w.GetWorldPose(hub, turn);
        EXPECT_NEAR(hub.y, car.Position().y - kTravel, 1e-4f);
    });
    // Torque in the air spins the wheel but does not push the car.
    EXPECT_GT(car.Wheels[2]->Rpm(), 10.0f);
    // Exactly zero, because in the air nothing turns an undriven wheel.
    EXPECT_EQ(car.Wheels[0]->Rpm(), 0.0f);
    EXPECT_NEAR(car.Body->Velocity().z, 0.0f, 1e-4f);
    // FramesUntil returns -1 at its limit, so a positive count means the car landed. The wheels
    // have about 3.3 m to fall, some 53 frames from the start, well within the limit.
    const int frames = FramesUntil([&] { return car.Wheels[0]->IsGrounded(); }, 120);
    EXPECT_GT(frames, 0);
}

TEST_F(WheelColliders, SlipsAreSmallWhileRollingAndLargeWhileSkiddingSpinningOrSliding) {
    struct Case {
        const char* Name;
        std::function<void(Car&)> Act;
        // Forward slip is negative when the tyre turns slower than the road passes, reaching -1
        // for a locked wheel, and positive when it spins faster. Sideways slip is positive when
        // sliding to the right. A bound of 1e9 leaves that side open.
        float MinForward, MaxForward, MinSideways, MaxSideways;  // rear left wheel after 0.25 s
    };
    const Case cases[] = {
        {"rolling", [](Car& c) { c.Body->SetVelocity(c.Forward() * 8.0f); }, -0.05f, 0.05f, -0.05f, 0.05f},
        {"locked",
         [](Car& c) {
             c.Body->SetVelocity(c.Forward() * 8.0f);
             c.Each([](WheelCollider& w) { w.SetBrakeTorque(20000.0f); });
         },
         -1.05f, -0.8f, -0.05f, 0.05f},
        {"spinning", [](Car& c) { c.Rear([](WheelCollider& w) { w.SetMotorTorque(8000.0f); }); }, 0.5f, 1e9f,
         -0.05f, 0.05f},
        {"sliding right", [](Car& c) { c.Body->SetVelocity(glm::vec3(12.0f, 0, 0)); }, -0.1f, 0.1f, 0.5f,
         1e9f},
        {"sliding left", [](Car& c) { c.Body->SetVelocity(glm::vec3(-12.0f, 0, 0)); }, -0.1f, 0.1f, -1e9f,
         -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Car car = SettledCar();
        c.Act(car);
        Frame(16);
        WheelHit hit;
        ASSERT_TRUE(car.Wheels[2]->GetGroundHit(hit));
        EXPECT_GE(hit.ForwardSlip, c.MinForward);
        EXPECT_LE(hit.ForwardSlip, c.MaxForward);
        EXPECT_GE(hit.SidewaysSlip, c.MinSideways);
        EXPECT_LE(hit.SidewaysSlip, c.MaxSideways);
        EXPECT_NEAR(glm::dot(hit.ForwardDir, car.Forward()), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(hit.SidewaysDir, car.Body->GetTransform()->Right()), 1.0f, 1e-3f);
        ASSERT_NE(hit.GetCollider(), nullptr);
        EXPECT_EQ(hit.GetCollider()->Name(), "Ground");
        Remove(car);
    }
}

// Takes a car apart step by step while the world keeps running. The order matters: each stage
// reuses what the last one left, and pointers in car to destroyed parts must not be touched, so
// Each, Rear and Remove are out of use once wheels start to go.
TEST_F(WheelColliders, DisabledRemovedOrOrphanedWheelsAreSafe) {
    Car car = SettledCar();
    // A wheel switched off lets its corner down onto the body's box.
    car.Wheels[0]->SetEnabled(false);
    EXPECT_FALSE(car.Wheels[0]->IsGrounded());
    EXPECT_EQ(car.Wheels[0]->AttachedRigidbody(), nullptr);
    Frame(64);
    EXPECT_FALSE(car.Wheels[0]->IsGrounded());
    EXPECT_TRUE(car.Wheels[1]->IsGrounded());
    // The load is shared among the wheels still working: 1200 / 3 = 400 kg instead of 300.
    EXPECT_FLOAT_EQ(car.Wheels[1]->SprungMass(), 400.0f);
    car.Wheels[0]->SetEnabled(true);
    Frame(64);
    EXPECT_TRUE(car.Wheels[0]->IsGrounded());
    EXPECT_EQ(car.Wheels[0]->AttachedRigidbody(), car.Body);

    // Wheels destroyed while the car drives, then the body itself: the rest goes on.
    car.Rear([](WheelCollider& w) { w.SetMotorTorque(300.0f); });
    Frame(8);
    // One wheel goes with its whole object through Destroy, the next loses only its component
    // through DestroyImmediate, so both ways of leaving a moving car are covered.
    Object::Destroy(car.Wheels[3]->GetGameObject());
    Frame(8);
    Object::DestroyImmediate(car.Wheels[1]);
    Frame(8);
    GameObject* orphan = car.Wheels[0]->GetGameObject();
    Object::DestroyImmediate(car.Body);
    {
        // The capture starts after the body is gone, so the warning it finds was raised by a wheel
        // noticing the loss and not by the removal itself.
        LogCapture log;
        Frame(8);
        EXPECT_EQ(car.Wheels[0]->AttachedRigidbody(), nullptr);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no Rigidbody on its object or above"));
    }
    // Without a body a wheel still finds the ground under it, and pushes nothing.
    EXPECT_EQ(car.Wheels[0]->SprungMass(), 0.0f);
    // The parent is the car's object, which outlived its Rigidbody; car.Body is gone, so the
    // object is reached through the wheel.
    Object::DestroyImmediate(orphan->ParentObject());
    Frame(2);
    // Wheels of a world that was reset leave quietly.
    Car other = MakeCar({0, 2, 0});
    Frame(2);
    // The car is still alive at the reset, so its wheels go through a step and then their own
    // destruction with the world's earlier state already cleared.
    PhysicsWorld::Instance().Reset();
    Frame(2);
    Object::DestroyImmediate(other.Body->GetGameObject());
    Frame(2);
}

TEST_F(WheelColliders, ABodyUnderTheWheelsCarriesTheCarsWeight) {
    // A plank hanging free (no gravity) under the car: the car's weight pushes it down, and a
    // driven car pushes it back.
    Rigidbody* plank = Box("Plank", {0, -0.5f, 0}, 300.0f, false, {4, 1, 6});
    plank->SetUseGravity(false);
    Car car = MakeCar({0, RestHeight(), 0});
    Frame(4);
    EXPECT_LT(plank->Velocity().y, -0.1f);
    WheelHit hit;
    ASSERT_TRUE(car.FrontLeft()->GetGroundHit(hit));
    EXPECT_EQ(hit.GetCollider(), plank->GetGameObject()->GetComponent<BoxCollider>());
    car.Rear([](WheelCollider& w) { w.SetMotorTorque(600.0f); });
    Frame(16);
    EXPECT_GT(car.Body->Velocity().z, plank->Velocity().z);
    EXPECT_LT(plank->Velocity().z, -0.1f);
}

TEST_F(WheelColliders, RaysSeeOnlyTheLayersTheWheelCollidesWith) {
    GameObject* ground = Ground();
    ground->SetLayer(8);
    Car car = MakeCar({0, RestHeight(), 0});
    // The car stays on layer 0. The matrix belongs to the shared world, and PhysicsTest restores
    // it in SetUp and TearDown, so the change does not reach other tests.
    PhysicsWorld::Instance().SetLayerCollision(0, 8, false);
    Frame();
    EXPECT_FALSE(car.FrontLeft()->IsGrounded());
    PhysicsWorld::Instance().SetLayerCollision(0, 8, true);
    Frame();
    EXPECT_TRUE(car.FrontLeft()->IsGrounded());
}

TEST_F(WheelColliders, ContentSetsTheFieldsAndBadValuesAreBroughtBack) {
    RegisterContentTypes();
    GameObject* o = GameObject::CreateInert("Wheel");
    auto* w = o->AddComponent<WheelCollider>();
    ReadContext ctx{"Car.json"};
    ASSERT_TRUE(ReadJson(R"({"radius": 0.35, "mass": 15, "suspensionDistance": 0.2,
                             "suspensionSpring": {"spring": 20000, "damper": 3000, "targetPosition": 0.4},
                             "forwardFriction": {"grip": 1.2, "stiffness": 0.8}, "center": [0, 0.1, 0]})",
                         *w, ctx));
    EXPECT_FLOAT_EQ(w->Radius(), 0.35f);
    EXPECT_FLOAT_EQ(w->Mass(), 15.0f);
    EXPECT_FLOAT_EQ(w->SuspensionDistance(), 0.2f);
    EXPECT_FLOAT_EQ(w->SuspensionSpring().damper, 3000.0f);
    EXPECT_FLOAT_EQ(w->SuspensionSpring().targetPosition, 0.4f);
    // Grip at zero slip is the peak grip times the stiffness, 0.96 here.
    EXPECT_FLOAT_EQ(w->ForwardFriction().GripAt(0.0f), 1.2f * 0.8f);
    EXPECT_EQ(w->Center(), glm::vec3(0, 0.1f, 0));
    Object::DestroyImmediate(o);

    GameObject* bad = GameObject::Create("BadWheel");
    // Inactive while the bad values are read, so that they are all in place before activation
    // checks them.
    bad->SetActive(false);
    auto* b = bad->AddComponent<WheelCollider>();
    ASSERT_TRUE(ReadJson(R"({"radius": -1, "suspensionSpring": {"targetPosition": 3},
                             "sidewaysFriction": {"gripSlip": 0.9, "slideSlip": 0.1}})",
                         *b, ctx));
    LogCapture log;
    // Activation is what checks the fields: it warns about each bad one and replaces it, with
    // target position 3 clamped to 1 and the two slips put back in rising order.
    bad->SetActive(true);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "radius -1"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "target position 3"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "sideways friction"));
    EXPECT_GT(b->Radius(), 0.0f);
    EXPECT_FLOAT_EQ(b->SuspensionSpring().targetPosition, 1.0f);
    EXPECT_LT(b->SidewaysFriction().gripSlip, b->SidewaysFriction().slideSlip);
}

TEST_F(WheelColliders, TheFrictionCurveHoldsItsGripThenFallsToTheSlide) {
    // Grip 1.0 up to slip 0.2, falling in a straight line to 0.5 at slip 0.6, all times stiffness
    // 2. At 0.4, halfway down, that is 0.75 * 2 = 1.5; past 0.6 it stays at 1.0. The sign of the
    // slip does not matter.
    const WheelFriction f{0.2f, 1.0f, 0.6f, 0.5f, 2.0f};
    const std::pair<float, float> points[] = {
        {0.0f, 2.0f}, {-0.2f, 2.0f}, {0.4f, 1.5f}, {0.6f, 1.0f}, {-3.0f, 1.0f}};
    for (const auto& [slip, grip] : points) EXPECT_FLOAT_EQ(f.GripAt(slip), grip) << slip;
}
