// The player on the shipped movement test map, with real physics at exact 1/64 s frames: the
// input record is scripted at its pipeline row, everything after it runs as in the game.
#include "../world/ModeTestSupport.h"
#include "../../engine/physics/DrawnMotion.h"
#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "game/ShippedScenes.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/characters/player/Player.h"
#include "game/combat/vehicles/VehicleComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;
using namespace game;
using engine::test::kFrame;
using MS = CharacterMovementState;

namespace {

class MovementMap : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        _input =
            std::make_unique<game::test::ScopedStandIn>("PlayerInputSystem", [this](EcsSystems& systems) {
                PlayerInputData& record =
                    systems.GetShared<ASharedData>()->EventsBus->NewEventSingleton<PlayerInputData>();
                record = Input;
                Input.isRunButton = false;  // one-shot, as the screen's flag
            });
        Loop->Boot("Map_MovementTest");
        Frame();
        auto players = Object::FindObjectsOfType<Player>();
        ASSERT_EQ(players.size(), 1u);
        ThePlayer = players[0];
        Movement = ThePlayer->GetComponent<CharacterMovement>();
        ASSERT_NE(Movement, nullptr);
    }
    void TearDown() override {
        _input.reset();
        GameTest::TearDown();
        Content::ClearCache();
    }

    // Where the body is. The template's body is interpolated, so its transform is drawn up to one
    // physics step behind (a whole frame when frames and steps are equal).
    glm::vec3 Position() const { return ThePlayer->GetComponent<Rigidbody>()->Position(); }
    glm::vec3 Drawn() const { return ThePlayer->Transform()->Position(); }
    // Puts the player at a point, facing along +Z turned by `yaw`, at rest, and lets it settle.
    void Place(glm::vec3 position, float yaw = 0.0f, int settle = 32) {
        ThePlayer->Transform()->SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        Movement->Momentum = {};
        Movement->State = MS::Falling;
        Frame(settle);
    }
    void Hold(glm::vec2 move) { Input.joystickMove = {move != glm::vec2(0.0f), move}; }
    // Horizontal speed over the next `frames` frames, from the positions.
    float MeasureSpeed(int frames) {
        const glm::vec3 from = Position();
        Frame(frames);
        const glm::vec3 d = Position() - from;
        return glm::length(glm::vec2(d.x, d.z)) / (frames * kFrame);
    }

    PlayerInputData Input;
    Player* ThePlayer = nullptr;
    CharacterMovement* Movement = nullptr;

private:
    std::unique_ptr<game::test::ScopedStandIn> _input;
};

}  // namespace

TEST_F(MovementMap, AtRestThePivotSettlesOneAboveTheFloorGrounded) {
    Place({0, 1.6f, 0}, 0, 64);
    EXPECT_NEAR(Position().y, 1.0f, 0.005f);
    EXPECT_EQ(Movement->State, MS::Grounded);
    EXPECT_TRUE(Movement->IsGrounded());
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().z, 0.0f, 1e-3f);
}

TEST_F(MovementMap, WalksAtTenRunsAtFourteenAndDiagonalInputIsNormalised) {
    Place({0, 1, -60});
    Hold({0, 1});
    Frame(8);
    EXPECT_NEAR(MeasureSpeed(32), 10.0f, 0.05f);
    Input.isRunButton = true;
    Frame(8);
    EXPECT_NEAR(MeasureSpeed(32), 14.0f, 0.07f);
    Hold({0, 0});
    Frame(4);
    Hold({1, 1});
    Frame(8);
    const glm::vec3 from = Position();
    EXPECT_NEAR(MeasureSpeed(32), 10.0f, 0.05f);  // running ended when the input was let go
    const glm::vec3 d = Position() - from;
    EXPECT_NEAR(d.x, d.z, 0.02f);
    EXPECT_EQ(Movement->State, MS::Grounded);
}

TEST_F(MovementMap, AJumpTapRisesAndFallsBack) {
    Place({0, 1, -40});
    const float start = Position().y;
    Input.isJumpButton = true;
    Frame();
    Input.isJumpButton = false;
    float peak = start;
    int frames = 0;
    for (; frames < 128; ++frames) {
        Frame();
        peak = std::max(peak, Position().y);
        if (frames > 4 && Movement->State == MS::Grounded) break;
    }
    // 10 u/s against 30 u/s²: 10²/(2·30) ≈ 1.67 up.
    EXPECT_NEAR(peak - start, 10.0f * 10.0f / 60.0f, 0.2f);
    EXPECT_LT(frames, 60);
    Frame(16);
    EXPECT_NEAR(Position().y, start, 0.01f);
    EXPECT_EQ(Movement->State, MS::Grounded);
}

TEST_F(MovementMap, HoldingJumpClimbsAtAConstantSpeed) {
    Place({0, 1, -40});
    Input.isJumpButton = true;
    Frame(8);
    for (int i = 0; i < 32; ++i) {
        const float before = Position().y;
        Frame();
        ASSERT_NEAR(Position().y - before, 10.0f * kFrame, 1e-3f) << i;
        ASSERT_EQ(Movement->State, MS::Jumping);
    }
}

TEST_F(MovementMap, EachNewPressInTheAirStartsANewJump) {
    Place({0, 1, -40});
    Input.isJumpButton = true;
    Frame();
    Input.isJumpButton = false;
    while (Movement->State != MS::Falling) Frame();
    Frame(4);
    const float low = Position().y;
    ASSERT_GT(low, 1.5f);  // still in the air
    Input.isJumpButton = true;
    Frame();
    EXPECT_EQ(Movement->State, MS::Jumping);
    Input.isJumpButton = false;
    Frame(6);
    EXPECT_EQ(Movement->State, MS::Rising);
    EXPECT_GT(Position().y, low + 0.4f);
}

TEST_F(MovementMap, WalkingOffTheLedgeKeepsTheSpeedThenItDecays) {
    Place({-15, 6, 2});
    EXPECT_NEAR(Position().y, 6.0f, 0.01f);
    Hold({0, 1});
    while (Movement->State != MS::Falling && Position().z < 20) Frame();
    ASSERT_EQ(Movement->State, MS::Falling);
    Hold({0, 0});
    Frame();
    const float first = MeasureSpeed(8);
    const float later = MeasureSpeed(8);
    EXPECT_NEAR(first, 10.0f, 0.1f);
    EXPECT_LT(later, first);
    EXPECT_NEAR(first - later, 0.5f * 8 * kFrame, 0.02f);  // AirFriction
    Frame(64);
    EXPECT_NEAR(Position().y, 1.0f, 0.01f);
    EXPECT_EQ(Movement->State, MS::Grounded);
}

TEST_F(MovementMap, ClimbsTheLowStepAndIsStoppedByTheWall) {
    Place({10, 1, 0});
    Hold({0, 1});
    for (int i = 0; Position().z < 8.0f; ++i) {
        ASSERT_LT(i, 200);
        Frame();
    }
    EXPECT_NEAR(Position().y, 1.4f, 0.01f);  // on top of the step
    Frame(64);
    EXPECT_GT(Position().z, 14.0f);  // and down again beyond it
    EXPECT_NEAR(Position().y, 1.0f, 0.01f);
    Place({20, 1, 0});
    Hold({0, 1});
    Frame(128);
    EXPECT_LT(Position().z, 8.0f - 0.25f - 0.5f + 0.02f);
    EXPECT_NEAR(Position().x, 20.0f, 0.05f);
}

TEST_F(MovementMap, WalksUpTheGentleRampAndSlidesDownTheSteepOneWithALoweredLimit) {
    Place({30, 1, 0});
    Hold({0, 1});
    Frame(64);
    const float along = Position().z - 4.0f;  // the ramp starts at z = 4
    // The ground is found below where the player stood in the frame before: one frame behind the
    // climb (10/64 × tan 20° ≈ 0.06).
    EXPECT_NEAR(Position().y, 1.0f + along * std::tan(glm::radians(20.0f)), 0.08f);
    EXPECT_EQ(Movement->State, MS::Grounded);

    // 45° is walkable under the default limit of 80°: standing on it, the player stays put.
    Hold({0, 0});
    Place({40, 4.0f, 7}, 0, 64);
    const glm::vec3 standing = Position();
    Frame(32);
    EXPECT_NEAR(glm::distance(Position(), standing), 0.0f, 0.01f);
    EXPECT_EQ(Movement->State, MS::Grounded);

    Movement->SlopeLimit = 30.0f;
    Frame();
    EXPECT_EQ(Movement->State, MS::Sliding);
    Hold({0, 1});  // up the fall line: no effect
    Frame(16);
    EXPECT_LT(Position().z, standing.z - 0.05f);
    EXPECT_LT(Position().y, standing.y - 0.05f);
    EXPECT_EQ(Movement->State, MS::Sliding);
}

TEST_F(MovementMap, SwimsAlongTheCamerasForwardInsideTheWaterBox) {
    Transform* pivot = ThePlayer->Transform()->Find("CameraPivot");
    ASSERT_NE(pivot, nullptr);
    pivot->SetLocalEulerAngles({30, 0, 0});  // looking down
    Place({-35, 3, 8}, 0, 16);
    EXPECT_EQ(Movement->State, MS::Swimming);
    const glm::vec3 forward = pivot->Forward();
    Hold({0, 1});
    Frame(8);
    const glm::vec3 from = Position();
    Frame(16);
    const glm::vec3 moved = Position() - from;
    EXPECT_NEAR(glm::length(moved) / (16 * kFrame), 7.0f, 0.1f);
    EXPECT_GT(glm::dot(glm::normalize(moved), forward), 0.999f);
    EXPECT_EQ(Movement->State, MS::Swimming);
}

TEST_F(MovementMap, TheWaterBandReachesOnlyATenthAboveTheSurface) {
    CharacterMovementSensor* sensor = Movement->Sensor();
    // The probe reaches down to the character's own height: with the pivot on the root a pivot
    // above the surface finds no water, so the band needs a pivot above the root.
    ThePlayer->Transform()->SetPosition({-35, 4.05f, 10});
    sensor->CheckWater();
    EXPECT_FALSE(sensor->InWater);

    GameObject* chest = GameObject::Create("WaterPivot");
    chest->GetTransform()->SetParent(ThePlayer->Transform(), false);
    chest->GetTransform()->SetLocalPosition({0, 0.5f, 0});
    sensor->_waterPivot = chest->GetTransform();
    struct Case {
        float PivotY;
        bool InWater;
    };
    // The water box's top is at 4.
    for (Case c : {Case{2.0f, true}, Case{3.99f, true}, Case{4.05f, true}, Case{4.09f, true},
                   Case{4.2f, false}, Case{6.0f, false}}) {
        ThePlayer->Transform()->SetPosition({-35, c.PivotY - 0.5f, 10});
        sensor->CheckWater();
        EXPECT_EQ(sensor->InWater, c.InWater) << c.PivotY;
        if (c.InWater) {
            EXPECT_NEAR(sensor->WaterLevel.y, 4.0f, 1e-4f);
        }
    }
    ThePlayer->Transform()->SetPosition({-20, 2, 10});  // beside the box
    sensor->CheckWater();
    EXPECT_FALSE(sensor->InWater);
}

TEST_F(MovementMap, InAVehicleThePlayerIsNotMovedAndStopsRunning) {
    Place({0, 1, -40});
    Hold({0, 1});
    Input.isRunButton = true;
    Frame(4);
    ASSERT_TRUE(Movement->IsRun);
    auto* shared = Facade::SharedData.get();
    shared->World->GetPool<PlayerInVehicle>().Add(ThePlayer->EcsEntity());
    Frame();
    EXPECT_FALSE(Movement->IsRun);
    ThePlayer->GetComponent<Rigidbody>()->SetVelocity({});
    const glm::vec3 parked = Position();
    const CharacterMovementState state = Movement->State;
    Frame(16);
    EXPECT_NEAR(glm::distance(Position(), parked), 0.0f, 1e-3f);
    EXPECT_EQ(Movement->State, state);
}

using engine::test::Unevenness;

// The program's own timing, 50 physics steps a second under 64 frames: the shipped player is
// drawn between its steps, so the walk shows no jumps; drawn at its steps it would.
TEST_F(MovementMap, AtFiftyStepsASecondTheWalkIsDrawnEvenlyAndCoversTwentyUnitsInTwoSeconds) {
    auto* body = ThePlayer->GetComponent<Rigidbody>();
    ASSERT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    Time::SetFixedDeltaTime(0.02f);
    for (RigidbodyInterpolation mode : {RigidbodyInterpolation::Interpolate, RigidbodyInterpolation::None}) {
        SCOPED_TRACE(int(mode));
        body->SetInterpolation(mode);
        Hold({0, 0});
        Place({0, 1, -60});
        Hold({0, 1});
        Frame(16);  // up to speed
        std::vector<glm::vec3> drawn{Drawn()};
        for (int i = 0; i < 128; ++i) {
            Frame();
            drawn.push_back(Drawn());
        }
        const glm::vec3 moved = drawn.back() - drawn.front();
        EXPECT_NEAR(moved.z, 20.0f, 0.05f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        if (mode == RigidbodyInterpolation::Interpolate)
            EXPECT_LT(Unevenness(drawn), 0.01f);
        else
            EXPECT_GT(Unevenness(drawn), 0.5f);
        EXPECT_EQ(Movement->State, MS::Grounded);
    }
}

// Looking right for a second turns the body by the same heading whether each frame runs one
// physics step or the steps fall between frames, and walking while turning stays even.
TEST_F(MovementMap, TheLookTurnsTheBodyAlikeAtBothTimingsAndTheWalkStaysEvenWhileTurning) {
    FPSCameraHolder* holder = ThePlayer->GetComponent<FPSCameraHolder>();
    ASSERT_NE(holder, nullptr);
    float headings[2] = {};
    int run = 0;
    for (float step : {kFrame, 0.02f}) {
        SCOPED_TRACE(step);
        Time::SetFixedDeltaTime(step);
        holder->SetTargetRotation(glm::vec3(0.0f));
        Place({0, 1, -60});
        const float startYaw = ThePlayer->Transform()->EulerAngles().y;
        const glm::vec3 start = Position();
        Input.joystickRotate = {true, {1, 0}};
        Frame(64);
        Input.joystickRotate = {};
        Frame(64);  // the body eases the rest of the way
        headings[run++] = ThePlayer->Transform()->EulerAngles().y - startYaw;
        // Turning on the spot does not move the player.
        EXPECT_NEAR(glm::distance(Position(), start), 0.0f, 0.01f);
    }
    EXPECT_NEAR(headings[0], 120.0f, 0.5f);  // the template turns 120 degrees a second
    EXPECT_NEAR(headings[1], headings[0], 1e-3f);

    // Half a turn a second while walking: a circle, drawn at an even pace.
    holder->SetTargetRotation(glm::vec3(0.0f));
    Place({0, 1, -40});
    Hold({0, 1});
    Input.joystickRotate = {true, {1.5f, 0}};
    Frame(32);
    std::vector<glm::vec3> drawn{Drawn()};
    for (int i = 0; i < 64; ++i) {
        Frame();
        drawn.push_back(Drawn());
    }
    EXPECT_LT(Unevenness(drawn), 0.01f);
    EXPECT_EQ(Movement->State, MS::Grounded);
}
