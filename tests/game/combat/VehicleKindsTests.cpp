// The vehicle kinds driven through the vehicle systems at 1/64 s frames: the tank's throttle,
// steering and turret limit, the car's steering, pedals and skid trails, the helicopter's lift, tilt and
// hover, the horse's speed limits and jump, the space ship's roll and stop, the war robot's jump and upright
// hook, where each kind puts its driver when it gets out, and the content checks of the kinds.
#include "VehicleSystemsTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Math.h"
#include "game/combat/vehicles/VehicleTurret.h"
#include "game/combat/vehicles/Vehicle_Armor.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/combat/vehicles/Vehicle_Helicopter.h"
#include "game/combat/vehicles/Vehicle_Horse.h"
#include "game/combat/vehicles/Vehicle_SpaceShip.h"
#include "game/combat/vehicles/Vehicle_Turret.h"
#include "game/combat/vehicles/Vehicle_WarRobot.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Each test builds a vehicle kind from plain objects, usually mounts a driver through Mounted,
// writes the player input, steps frames of this length and reads back transforms, wheel colliders
// or the rigidbody. The Add helpers hang on the parts a kind needs and are passed to the builder
// as its build function. Press both gets in and gets out, so its effect depends on whether the
// driver is mounted at the time. Tables that mount a vehicle per case get out and remove driver
// and vehicle at the end, because Mounted builds each one at the origin.
constexpr float kDt = 1.0f / 64;

// The false makes the child take its place relative to the parent, so local is an offset that
// moves and turns with the parent from then on.
GameObject* Child(GameObject* parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f)) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(local);
    return child;
}

// Hull, turret, and a track (or leg) on each side with its animator and a checkpoint at local z 0.
template <class K>
void AddTracks(K& kind) {
    // The turret top and both tracks hang under the hull, not under the vehicle's root, so a hull
    // that turns on its own carries them along. The template serves the tank and the war robot
    // alike because both use the same member names.
    GameObject* hull = Child(kind.GetGameObject(), "Hull");
    kind.bodyGO = ObjRef<GameObject>(hull);
    kind.topGO = ObjRef<GameObject>(Child(hull, "Top", {0, 1, 0}));
    GameObject* left = Child(hull, "TrackL", {-1, 0, 0});
    GameObject* right = Child(hull, "TrackR", {1, 0, 0});
    kind.animatorL = ObjRef<Animator>(left->AddComponent<Animator>());
    kind.animatorR = ObjRef<Animator>(right->AddComponent<Animator>());
    kind.checkPointL = ObjRef<Transform>(left->GetTransform());
    kind.checkPointR = ObjRef<Transform>(right->GetTransform());
}

// Four wheels under a 1 m box (its bottom 0.5 below its pivot), each with a model and a trail:
// the front pair steers fully, all drive and brake.
void AddWheels(Vehicle_Car& car) {
    const glm::vec3 at[] = {
        {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}};
    // The order matters to the tests: wheels 0 and 1 are the front pair with a steering share of
    // 1, wheels 2 and 3 the rear pair with 0. The steering test reads wheel 0 as a steered wheel
    // and wheel 2 as a fixed one.
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Child(car.GetGameObject(), "Wheel" + std::to_string(i), at[i]);
        auto* collider = wheel->AddComponent<WheelCollider>();
        collider->SetRadius(0.3f);
        GameObject* model = Child(car.GetGameObject(), "Model" + std::to_string(i));
        GameObject* trail = Child(car.GetGameObject(), "Trail" + std::to_string(i), at[i]);
        car.wheels.push_back({ObjRef<GameObject>(model), ObjRef<WheelCollider>(collider), true, true,
                              i < 2 ? 1.0f : 0.0f,
                              ObjRef<TrailRenderer>(trail->AddComponent<TrailRenderer>())});
    }
}

template <class K>
void AddExit(K& kind) {
    // Six to the side is well away from the 1.5 at which the driver waits before mounting, so a
    // test can tell an exit at this point from a return to the seat.
    kind.exitPoint = ObjRef<Transform>(Child(kind.GetGameObject(), "Exit", {6, 0, 0})->GetTransform());
}

// An angle of the engine's 0..360 range as −180..180, so that a turn to either side of 0 reads small.
float Signed(float degrees) {
    // For example 350 becomes -10 and 340 becomes -20, while 15 stays 15. Without this a small
    // turn to the negative side would be compared as an angle near 360.
    return VehicleTurret::AngleClamp(degrees, -180.0f, 180.0f);
}

float Yaw(const Transform& t) {
    // This is the heading in the world, so it includes whatever the parents add; the tank test
    // reads the hull's local rotation instead to see the hull's own share.
    return Signed(Quat::ToEuler(t.Rotation()).y);
}

class VehicleKinds : public VehicleTest {
public:
    // Builds a vehicle of kind K at the origin, puts a driver beside it and mounts it.
    template <class K>
    K* Mounted(const std::function<void(K&)>& build = {}, bool kinematic = true) {
        // kinematic stays true for kinds whose movement is read from the transform. Tests that
        // read a Rigidbody's velocity or set up wheels on a moving body pass false.
        K* vehicle = MakeVehicle<K>("Vehicle", {0, 0, 0}, 4.0f, VehicleZoneCheckSystem::vehicleEnterZoneTag,
                                    kinematic, build);
        _driver = Driver({1.5f, 0, 0});
        // Frames have to run between placing the driver and pressing, so that the vehicle systems
        // see it beside the vehicle. The check after the press does not stop the test, so a failed
        // mount shows up here first and then in whatever the test expects next.
        Step(2);
        Press();
        EXPECT_EQ(_driver->VehicleControlled(), vehicle);
        return vehicle;
    }
    VehicleDriver* DriverNow() { return _driver; }
    void Hold(glm::vec2 move) { Input().joystickMove = {true, move}; }
    // Clears the movement stick alone. Buttons and aim joysticks keep their values, which is why
    // the tables assign a fresh PlayerInputData between cases.
    void Release() { Input().joystickMove = {}; }

private:
    VehicleDriver* _driver = nullptr;
};

}  // namespace

TEST_F(VehicleKinds, TheTankThrottleRisesTowardsTheStickAndMovesItAlongItsHull) {
    Vehicle_Armor* tank = Mounted<Vehicle_Armor>(AddTracks<Vehicle_Armor>);
    const glm::vec3 start = tank->GetTransform()->Position();
    Hold({0, 1});
    Step();
    // Each frame closes 6/64 = 0.09375 of the gap to full throttle. From 0 the first frame gives
    // 0.09375; the second adds 0.09375 × (1 - 0.09375) = 0.0849609375 and reaches 0.1787109375.
    // The move in the first frame already uses the new throttle: 0.09375 × 12/64 = 0.017578125.
    EXPECT_FLOAT_EQ(tank->Speed(), 0.09375f);
    EXPECT_FLOAT_EQ(tank->GetTransform()->Position().z - start.z, 0.017578125f);
    EXPECT_FLOAT_EQ(tank->GetTransform()->Position().x, start.x);
    Step();
    EXPECT_FLOAT_EQ(tank->Speed(), 0.1787109375f);
    // Its tracks run with it.
    EXPECT_NE(tank->animatorL->GetFloat("AnimSpeed"), 0.0f);
    // Out: it stops at once and its tracks stand.
    Release();
    Press();
    EXPECT_EQ(tank->Speed(), 0.0f);
    EXPECT_EQ(tank->animatorL->GetFloat("AnimSpeed"), 0.0f);
    EXPECT_EQ(tank->animatorR->GetFloat("AnimSpeed"), 0.0f);
}

TEST_F(VehicleKinds, TankSteeringTurnsTheHullWhileTheTurretIsAimedElseTheWholeTank) {
    struct Case {
        const char* Name;
        bool Look;
        bool VehicleWeapon1;
        float HullYaw;
        float TankYaw;
    };
    // One frame at full stick turns by 20° per second × 1/64 s = 0.3125°. The angle is the same in
    // each row and only its place changes: on the hull, local to the tank, while an aiming
    // joystick is held, or on the tank's root otherwise. Both joysticks are held with a zero
    // direction, so it is the holding that counts and not the aim.
    const Case cases[] = {
        {"look joystick held", true, false, 0.3125f, 0.0f},
        {"first vehicle-weapon joystick held", false, true, 0.3125f, 0.0f},
        {"neither held", false, false, 0.0f, 0.3125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle_Armor* tank = Mounted<Vehicle_Armor>(AddTracks<Vehicle_Armor>);
        Hold({1, 0});
        Input().joystickRotate = {c.Look, {0, 0}};
        Input().joystickVehicleWeapon1 = {c.VehicleWeapon1, {0, 0}};
        Step();
        EXPECT_NEAR(Signed(Quat::ToEuler(tank->bodyGO->GetTransform()->LocalRotation()).y), c.HullYaw, 1e-4f);
        EXPECT_NEAR(Yaw(*tank->GetTransform()), c.TankYaw, 1e-4f);
        // The input is cleared before the press so that the last frames of this case are not
        // steered. The driver gets out first, then both objects go, leaving the origin free for
        // the next vehicle.
        Input() = PlayerInputData{};
        Press();
        Remove(DriverNow()->GetGameObject());
        Remove(tank->GetGameObject());
    }
}

TEST_F(VehicleKinds, ATurretPitchBeyondItsLimitIsPulledBackWithinHalfASecond) {
    struct Case {
        float Pitch;
        float Limit;
    };
    // No driver is mounted here, so the limit has to work on an empty tank as well. Both signs are
    // tried because the negative side comes back from the Euler angles as about 340, which Signed
    // turns into -20. The yaw of 15 must survive the correction.
    for (const Case& c : {Case{30, 20}, Case{-30, -20}}) {
        SCOPED_TRACE(c.Pitch);
        Vehicle_Armor* tank =
            MakeVehicle<Vehicle_Armor>("Tank", {0, 0, 0}, 4.0f, VehicleZoneCheckSystem::vehicleEnterZoneTag,
                                       true, AddTracks<Vehicle_Armor>);
        Transform* top = tank->topGO->GetTransform();
        top->SetLocalEulerAngles({c.Pitch, 15, 0});
        // 32 frames of 1/64 s are the half second in the test's name; the pitch may still be up to
        // 1° off by then.
        Step(32);
        const glm::vec3 euler = top->LocalEulerAngles();
        EXPECT_NEAR(Signed(euler.x), c.Limit, 1.0f);
        EXPECT_NEAR(euler.y, 15.0f, 1e-3f);
        Remove(tank->GetGameObject());
    }
}

TEST_F(VehicleKinds, AimInputTurnsTheTurretTopWithoutRoll) {
    Vehicle_Turret* turret = Mounted<Vehicle_Turret>([](Vehicle_Turret& t) {
        t.topGO = ObjRef<GameObject>(Child(t.GetGameObject(), "Top", {0, 1, 0}));
    });
    Input().joystickRotate = {true, {1, 0.5f}};
    Step();
    const glm::vec3 euler = turret->topGO->GetTransform()->LocalEulerAngles();
    // 50°/s × 1/64 s: right turns it left-handed about y (−x input sign), up pitches it.
    EXPECT_NEAR(Signed(euler.y), -50.0f * kDt, 1e-3f);
    EXPECT_NEAR(euler.x, 25.0f * kDt, 1e-2f);
    EXPECT_NEAR(Signed(euler.z), 0.0f, 1e-4f);
    // Aiming turns the top alone: the turret's base neither gains speed nor moves.
    EXPECT_EQ(turret->Speed(), 0.0f);
    EXPECT_LT(glm::length(turret->GetTransform()->Position()), 1e-6f);
}

TEST_F(VehicleKinds, TheHelicopterLiftsWithItsButtonsAndUpAndDownCancel) {
    struct Case {
        const char* Name;
        bool Up;
        bool Down;
        float Climb;
    };
    // The climb is 12 per second × 1/64 s = 0.1875 in a single frame, with no build-up as the
    // tank's throttle has. Holding both buttons gives exactly 0 and not the effect of whichever is
    // read last.
    const Case cases[] = {
        {"up", true, false, 0.1875f}, {"down", false, true, -0.1875f}, {"both", true, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle_Helicopter* heli = Mounted<Vehicle_Helicopter>();
        const float y = heli->GetTransform()->Position().y;
        Input().isHelicopterUp = c.Up;
        Input().isHelicopterDown = c.Down;
        Step();
        EXPECT_FLOAT_EQ(heli->GetTransform()->Position().y - y, c.Climb);
        Input() = PlayerInputData{};
        Press();
        Remove(DriverNow()->GetGameObject());
        Remove(heli->GetGameObject());
    }
}

TEST_F(VehicleKinds, TheHelicopterRollsWithItsStrafeAndWhenLeftMovesOneFrameMoreThenHovers) {
    Vehicle_Helicopter* heli = Mounted<Vehicle_Helicopter>();
    Hold({1, 0});
    // 640 frames are 10 s, long enough for roll and speed to settle at their ends. The roll of 350
    // is -10°, a lean to the side of the strafe, and the speed is within 0.001 of 1.
    Step(640);
    EXPECT_NEAR(heli->GetTransform()->EulerAngles().z, 350.0f, 0.01f);
    EXPECT_NEAR(heli->Speed(), 1.0f, 1e-3f);
    EXPECT_GT(heli->GetTransform()->Position().x, 10.0f);
    Release();
    Press();
    // Measured after the press has got the driver out. The next frame still carries the helicopter
    // on by more than 0.01 although its speed then reads 0, and after that ten frames must leave
    // the position exactly equal, so any leftover drift fails.
    const glm::vec3 atExit = heli->GetTransform()->Position();
    Step();
    const glm::vec3 oneMore = heli->GetTransform()->Position();
    EXPECT_GT(oneMore.x - atExit.x, 0.01f);
    EXPECT_EQ(heli->Speed(), 0.0f);
    Step(10);
    EXPECT_EQ(heli->GetTransform()->Position(), oneMore);
}

TEST_F(VehicleKinds, TheHorseNeverReversesAndSwimsAtMostAtItsSwimmingSpeed) {
    struct Case {
        const char* Name;
        glm::vec2 Stick;
        bool Swimming;
        float Speed;
    };
    // The first row also pulls the stick sideways, which shows that a horse kept at speed 0 still
    // turns. The last two rows hold the same stick, so the drop from 8 to 2 comes from swimming
    // alone.
    const Case cases[] = {
        {"pulled back", {0.6f, -1}, false, 0.0f},
        {"forward on land", {0, 1}, false, 8.0f},
        {"forward swimming", {0, 1}, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle_Horse* horse = Mounted<Vehicle_Horse>({}, false);
        if (c.Swimming) horse->OnSwimEnter();
        const float yaw = Yaw(*horse->GetTransform());
        Hold(c.Stick);
        // Five seconds, so that the speed has reached its limit and can be compared exactly.
        Step(64 * 5);
        EXPECT_FLOAT_EQ(horse->Speed(), c.Speed);
        if (c.Stick.x != 0.0f) {
            EXPECT_GT(Yaw(*horse->GetTransform()), yaw);
        }
        // Each physics step moves it along its forward at its speed.
        const glm::vec3 velocity = horse->GetGameObject()->GetComponent<Rigidbody>()->Velocity();
        // The body's real velocity is compared with the reported speed, so a horse that merely
        // claims its speed without moving would fail. In the pulled back row both are 0.
        EXPECT_NEAR(glm::length(velocity), c.Speed, 1e-3f);
        Input() = PlayerInputData{};
        Press();
        Remove(DriverNow()->GetGameObject());
        Remove(horse->GetGameObject());
    }
}

TEST_F(VehicleKinds, TheHorseJumpsOnlyRunningOnLandAndNotWithinItsCooldown) {
    struct Case {
        const char* Name;
        float Speed;
        bool Swimming;
        bool Cooling;
        float Rise;
    };
    // Each refusing row breaks one condition and keeps the others. Swimming uses 1.9 because it
    // lies above the jump threshold of 1 and below the swimming limit of 2, so water is the one
    // reason left. The cooling row runs at the same 3 as the jump that succeeds and differs only
    // in jumpCD.
    const Case cases[] = {
        {"running", 3, false, false, 5},
        {"at speed 1 or below", 0.9f, false, false, 0},
        {"swimming", 1.9f, true, false, 0},
        {"within a second of the last jump", 3, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle_Horse* horse = Mounted<Vehicle_Horse>({}, false);
        auto* body = horse->GetGameObject()->GetComponent<Rigidbody>();
        if (c.Swimming) horse->OnSwimEnter();
        if (c.Cooling) horse->jumpCD = 0.5f;
        horse->currentSpeed = c.Speed;
        Hold({0, 0.1f});
        Input().isJumpButton = true;
        // The button is down for a single frame. The velocity is read after one more frame with
        // the button up, so that physics has taken the jump in.
        Step();
        Input().isJumpButton = false;
        Step();
        EXPECT_NEAR(body->Velocity().y, c.Rise, 1e-4f);
        Input() = PlayerInputData{};
        Press();
        Remove(DriverNow()->GetGameObject());
        Remove(horse->GetGameObject());
    }
}

TEST_F(VehicleKinds, TheSpaceShipsRollsCancelAndItStopsAtTheFirstStepAfterTheDriverLeaves) {
    Vehicle_SpaceShip* ship = Mounted<Vehicle_SpaceShip>({}, false);
    const glm::quat start = ship->GetTransform()->Rotation();
    // With both buttons down the turns cancel and the rotation stays at its start. That lets the
    // following frame, with the left button alone, be measured from the same start: 20° per second
    // × 1/64 s = 0.3125°.
    Input().isSpaceshipRotateL = true;
    Input().isSpaceshipRotateR = true;
    Step();
    EXPECT_LT(Quat::Angle(ship->GetTransform()->Rotation(), start), 1e-3f);
    Input().isSpaceshipRotateR = false;
    Step();
    EXPECT_NEAR(Quat::Angle(ship->GetTransform()->Rotation(), start), 20.0f * kDt, 1e-2f);

    Input() = PlayerInputData{};
    Hold({0, 1});
    // A full second of thrust first, checked to exceed 5, so that the zero velocity after the exit
    // is a real stop and not a ship that never moved.
    Step(64);
    auto* body = ship->GetGameObject()->GetComponent<Rigidbody>();
    EXPECT_GT(glm::length(body->Velocity()), 5.0f);
    Release();
    Press();
    Frame();  // the next physics step
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(VehicleKinds, TheWarRobotJumpsOnEveryFrameTheButtonIsHeldAndIsKeptUpright) {
    Vehicle_WarRobot* robot = Mounted<Vehicle_WarRobot>(AddTracks<Vehicle_WarRobot>, false);
    auto* body = robot->GetGameObject()->GetComponent<Rigidbody>();
    Input().isJumpButton = true;
    Step(3);
    Input().isJumpButton = false;
    Step();
    // Unlike the horse there is no cooldown: three held frames add up to three times jumpForce.
    // The fourth frame has the button up and must add nothing.
    EXPECT_NEAR(body->Velocity().y, 3 * robot->jumpForce, 1e-4f);
    // Pitch and roll are knocked off while the heading is set to 40. One frame must bring the
    // first two back to 0 and leave the heading alone, so the robot is righted without being
    // turned.
    robot->GetTransform()->SetEulerAngles({12, 40, -7});
    Step();
    const glm::vec3 euler = robot->GetTransform()->EulerAngles();
    EXPECT_NEAR(Signed(euler.x), 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 40.0f, 1e-3f);
    EXPECT_NEAR(Signed(euler.z), 0.0f, 1e-3f);
}

TEST_F(VehicleKinds, GettingOutPutsTheDriverAtTheExitPointOrBackAtTheSeat) {
    struct Case {
        const char* Name;
        std::function<Vehicle*(VehicleKinds&)> Make;
        bool AtExit;
    };
    // Make returns the base type so that kinds with different part lists can share one table.
    // AtExit is true for the kinds given an exit point. The car and the horse get none and use the
    // seat.
    const Case cases[] = {
        {"tank",
         [](VehicleKinds& t) {
             return t.Mounted<Vehicle_Armor>([](Vehicle_Armor& k) {
                 AddTracks(k);
                 AddExit(k);
             });
         },
         true},
        {"war robot",
         [](VehicleKinds& t) {
             return t.Mounted<Vehicle_WarRobot>([](Vehicle_WarRobot& k) {
                 AddTracks(k);
                 AddExit(k);
             });
         },
         true},
        {"turret", [](VehicleKinds& t) { return t.Mounted<Vehicle_Turret>(AddExit<Vehicle_Turret>); }, true},
        {"helicopter",
         [](VehicleKinds& t) { return t.Mounted<Vehicle_Helicopter>(AddExit<Vehicle_Helicopter>); }, true},
        {"space ship",
         [](VehicleKinds& t) { return t.Mounted<Vehicle_SpaceShip>(AddExit<Vehicle_SpaceShip>); }, true},
        {"car", [](VehicleKinds& t) { return t.Mounted<Vehicle_Car>(AddWheels); }, false},
        {"horse",
         [](VehicleKinds& t) {
             // The saddle lies at (0, 1, 0), yet the expected place after getting out is the seat
             // at 1.5 to the side, so the driver must not be left on the saddle.
             return t.Mounted<Vehicle_Horse>([](Vehicle_Horse& k) {
                 k.playerDummy =
                     ObjRef<Transform>(Child(k.GetGameObject(), "Saddle", {0, 1, 0})->GetTransform());
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle* vehicle = c.Make(*this);
        VehicleDriver* driver = DriverNow();
        // A mounted driver is inactive. Checking this first gives the later check, that it is
        // active again, its meaning.
        ASSERT_FALSE(driver->GetGameObject()->ActiveSelf());
        // The vehicle moves off with its driver.
        vehicle->GetTransform()->SetPosition({0, 0, 30});
        Step();
        Press();
        ASSERT_EQ(driver->VehicleControlled(), nullptr);
        EXPECT_TRUE(driver->GetGameObject()->ActiveSelf());
        EXPECT_EQ(driver->GetTransform()->Parent(), nullptr);
        EXPECT_LT(Quat::Angle(driver->GetTransform()->LocalRotation(), Quat::Identity()), 1e-3f);
        // The vehicle has moved 30 along z with the driver aboard, so both places move too: the
        // exit point at 6 becomes (6, 0, 30), and the seat, where the driver stood when it
        // mounted, becomes (1.5, 0, 30). A driver left behind would come out at z 0.
        const glm::vec3 expected = c.AtExit ? glm::vec3(6, 0, 30) : glm::vec3(1.5f, 0, 30);
        EXPECT_NEAR(glm::distance(driver->GetTransform()->Position(), expected), 0.0f, 1e-3f);
        Remove(driver->GetGameObject());
        Remove(vehicle->GetGameObject());
    }
}

TEST_F(VehicleKinds, ContentChecksNameTheFirstMissingPartThenTheCamera) {
    struct Case {
        const char* Clear;
        const char* Error;
    };
    const Case cases[] = {
        {"bodyGO", "Tank bodyGO is null"},           {"topGO", "Tank topGO is null"},
        {"animatorL", "Tank animatorL is null"},     {"animatorR", "Tank animatorR is null"},
        {"checkPointL", "Tank checkPointL is null"}, {"checkPointR", "Tank checkPointR is null"},
        {"camera", "Tank camera is null"},           {"", ""},
    };
    for (bool robot : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (robot ? "robot " : "tank ") << c.Clear);
            // A generic lambda, because the tank and the robot share member names here but are
            // passed as their own types. The parts are added complete and then one is taken away
            // by name; an empty name takes nothing away, and that row must pass.
            auto check = [&](auto& kind) {
                AddTracks(kind);
                const std::string clear = c.Clear;
                if (clear == "bodyGO") kind.bodyGO = {};
                if (clear == "topGO") kind.topGO = {};
                if (clear == "animatorL") kind.animatorL = {};
                if (clear == "animatorR") kind.animatorR = {};
                if (clear == "checkPointL") kind.checkPointL = {};
                // Two parts missing: only the first in the check's order is named.
                if (clear == "checkPointL") kind.checkPointR = {};
                if (clear == "checkPointR") kind.checkPointR = {};
                if (clear == "camera") kind.SetCamera(nullptr);
                // Capturing starts after the parts are set up, so the errors it holds come from
                // Validate and not from building the vehicle.
                LogCapture capture;
                EXPECT_EQ(kind.Validate(std::string("Tank"), IValidate::Mode::Prefab), clear.empty());
                if (!clear.empty()) {
                    EXPECT_TRUE(capture.Has(LogLevel::Error, c.Error));
                }
            };
            GameObject* object = GameObject::Create("Tank");
            GameObject* camera = Child(object, "Camera");
            if (robot) {
                auto* kind = object->AddComponent<Vehicle_WarRobot>();
                kind->SetCamera(camera->AddComponent<VirtualCamera>());
                check(*kind);
            } else {
                auto* kind = object->AddComponent<Vehicle_Armor>();
                kind->SetCamera(camera->AddComponent<VirtualCamera>());
                check(*kind);
            }
            Object::DestroyImmediate(object);
        }
    }
}

TEST_F(VehicleKinds, CarSteeringClosesOnTheFullAngleByAFixedShareEachFrame) {
    Vehicle_Car* car = Mounted<Vehicle_Car>(AddWheels, false);
    Hold({1, 0});
    // Each frame closes 0.6 of the gap to the full 30°: 0.6 × 30 = 18, then 18 + 0.6 × 12 = 25.2,
    // then 25.2 + 0.6 × 4.8 = 28.08. The share is per frame and not scaled by its length.
    for (float expected : {18.0f, 25.2f, 28.08f}) {
        Step();
        EXPECT_NEAR(car->wheels[0].wheelCollider->SteerAngle(), expected, 1e-4f);
        EXPECT_EQ(car->wheels[2].wheelCollider->SteerAngle(), 0.0f);
    }
    // Out: the wheels are set straight at once.
    Release();
    Press();
    EXPECT_EQ(car->wheels[0].wheelCollider->SteerAngle(), 0.0f);
}

TEST_F(VehicleKinds, CarPedalsBrakeAgainstTheRollThenReverseAndNoPedalHoldsIt) {
    struct Case {
        const char* Name;
        bool Accelerate;
        bool Brake;
        glm::vec3 Velocity;
        float Motor;
        float BrakeTorque;
    };
    // The brake pedal always asks for the reverse torque of -30; what the roll decides is whether
    // the brakes' 50 is added. At 3 m/s forward it is, at 0.9 it is not, since that is below 1
    // m/s. Accelerating while rolling backward mirrors this with 30 and 50. Without a pedal the
    // motor is 0 and the brakes hold.
    const Case cases[] = {
        {"brake rolling forward", false, true, {0, 0, 3}, -30, 50},
        {"brake at rest: reverse", false, true, {0, 0, 0}, -30, 0},
        {"brake rolling backward: reverse", false, true, {0, 0, -3}, -30, 0},
        {"brake rolling forward below 1 m/s", false, true, {0, 0, 0.9f}, -30, 0},
        {"accelerate rolling backward", true, false, {0, 0, -3}, 30, 50},
        {"accelerate at rest", true, false, {0, 0, 0}, 30, 0},
        {"both: brake wins", true, true, {0, 0, 0}, -30, 0},
        {"no pedal", false, false, {0, 0, 3}, 0, 50},
    };
    Vehicle_Car* car = Mounted<Vehicle_Car>(AddWheels, false);
    auto* body = car->GetGameObject()->GetComponent<Rigidbody>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The velocity as the previous step left it.
        body->SetVelocity(c.Velocity);
        // One car serves the whole table, so both pedals and the velocity are set in every row; a
        // value left over from the row before would change the result.
        Input().isVehicleAccelerate = c.Accelerate;
        Input().isVehicleBrake = c.Brake;
        // The systems run without a physics frame before them, so they read the velocity just set.
        // A full step could change it first and push a row such as 0.9 to the wrong side of its
        // limit.
        Systems->Run();
        for (const auto& wheel : car->wheels) {
            EXPECT_EQ(wheel.wheelCollider->MotorTorque(), c.Motor);
            EXPECT_EQ(wheel.wheelCollider->BrakeTorque(), c.BrakeTorque);
        }
    }
}

TEST_F(VehicleKinds, CarSkidTrailsShowOnlyWhileDriven) {
    // On the ground under gravity, pushed sideways so that every tyre slides.
    GameObject* ground = Box("Ground", {0, -1, 0}, 0.0f, false, {100, 2, 100});
    // The ground is 2 high and centred at -1, so its top is at 0. The wheel centres start at 0.9 -
    // 0.5 = 0.4, which with a radius of 0.3 puts the tyres 0.1 above it, and the car drops the
    // rest.
    Vehicle_Car* car = MakeVehicle<Vehicle_Car>(
        "Car", {0, 0.9f, 0}, 4.0f, VehicleZoneCheckSystem::vehicleEnterZoneTag, false, AddWheels);
    auto* body = car->GetGameObject()->GetComponent<Rigidbody>();
    body->SetUseGravity(true);
    // Counts emitting trails over 8 frames and 4 wheels, so the result lies between 0 and 32. The
    // sideways speed is set again before each frame because friction eats it up, while the
    // vertical speed is kept so that the car stays settled on its wheels.
    auto slide = [&] {
        int emitting = 0;
        for (int i = 0; i < 8; ++i) {
            body->SetVelocity({4, body->Velocity().y, 0});
            Step();
            for (const auto& wheel : car->wheels) emitting += wheel.trail->Emitting ? 1 : 0;
        }
        return emitting;
    };
    Step(32);
    // Without this check the count of 0 below could come from a car still in the air, where no
    // tyre can slide, instead of from the missing driver.
    ASSERT_TRUE(car->wheels[0].wheelCollider->IsGrounded());
    EXPECT_EQ(slide(), 0);
    VehicleDriver* driver = Driver({1.5f, 1, 0});
    Step(2);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), car);
    // The same push as before; the driver is what has changed, so the trails must come from that.
    EXPECT_GT(slide(), 0);
    (void)ground;
}

TEST_F(VehicleKinds, TheCarsContentCheckNeedsEveryWheelsModelAndCollider) {
    struct Case {
        const char* Name;
        bool Model;
        bool Collider;
        bool Camera;
        const char* Error;
    };
    // The faults sit on wheels 3 and 1, so a check that stops after the first wheel would miss
    // them. Both give the same text, which does not say which wheel is wrong. The camera row keeps
    // its wheels complete, so the camera is the one thing left to report.
    const Case cases[] = {
        {"complete", true, true, true, nullptr},
        {"a wheel without its model", false, true, true, "Car wheels is invalid"},
        {"a wheel without its collider", true, false, true, "Car wheels is invalid"},
        {"no camera", true, true, false, "Car camera is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* object = GameObject::Create("Car");
        auto* car = object->AddComponent<Vehicle_Car>();
        AddWheels(*car);
        if (c.Camera) car->SetCamera(Child(object, "Camera")->AddComponent<VirtualCamera>());
        if (!c.Model) car->wheels[3].wheelModel = {};
        if (!c.Collider) car->wheels[1].wheelCollider = {};
        LogCapture capture;
        EXPECT_EQ(car->Validate(std::string("Car"), IValidate::Mode::Prefab), c.Error == nullptr);
        if (c.Error) {
            EXPECT_TRUE(capture.Has(LogLevel::Error, c.Error));
        }
        Object::DestroyImmediate(object);
    }
}
