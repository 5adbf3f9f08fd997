// The momentum controller on its own: the sensor's results are set by hand and the frame's steps
// run with exact 1/64 s frames, so every speed and every state change is exact.
#include "../../engine/scene/SceneTestSupport.h"
#include "game/characters/movement/CharacterMovement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using engine::test::kFrame;
using MS = CharacterMovementState;

namespace {

// Drives CharacterMovement frame by frame without physics and checks the velocity it returns, its
// momentum and its state. The ground, air and water helpers write the sensor's results directly,
// and Step passes the input on, moves the clock and runs the controller once. Nothing moves the
// body or refreshes the sensor, so a test that jumps or lands has to say so itself by calling a
// helper between steps. Some tests skip Step, set momentum or state by hand and call a single part
// of the controller. A table at the end covers the changes of state.
class MovementController : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        GameObject* body = GameObject::Create("character");
        Sensor = body->AddComponent<CharacterMovementSensor>();
        Movement = body->AddComponent<CharacterMovement>();
        Camera = GameObject::Create("camera")->GetTransform();
        OnGround();
    }

    void OnGround(glm::vec3 normal = {0, 1, 0}) {
        Sensor->IsGrounded = true;
        // The normal is brought to unit length here, so callers can pass a plain direction: {0, 1,
        // -1} is a 45° slope.
        Sensor->HitNormal = glm::normalize(normal);
        Sensor->InWater = false;
    }
    void InAir() {
        Sensor->IsGrounded = false;
        // The normal is turned upright again so that a slope set earlier does not linger in the
        // air.
        Sensor->HitNormal = {0, 1, 0};
        Sensor->InWater = false;
    }
    void InWater() {
        Sensor->InWater = true;
        Sensor->IsGrounded = false;
    }
    // One frame of input through the controller; returns the body's velocity.
    glm::vec3 Step(glm::vec2 move = {0, 0}, bool jump = false, bool run = false) {
        // The input goes first, because the controller's update acts on the jump key and run state
        // recorded here.
        Movement->UpdateInput(move, jump, run);
        // The clock moves before the update, so a jump started in this step carries the value Time
        // has once Step returns.
        Time += kFrame;
        return Movement->UpdateController(move, kFrame, Time, Camera);
    }
    // Speed over the ground, leaving out the rise or fall.
    static float Horizontal(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

    CharacterMovementSensor* Sensor = nullptr;
    CharacterMovement* Movement = nullptr;
    Transform* Camera = nullptr;
    float Time = 0.0f;
};

}  // namespace

TEST_F(MovementController, StandingStillCancelsGravityAndPassesTheGroundAdjustmentOn) {
    Sensor->CurrentGroundAdjustmentVelocity = {0, 0.25f, 0};
    // Repeating the frame shows that neither gravity nor the adjustment builds up: the velocity
    // stays at 0.25 upwards and momentum at zero.
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 v = Step();
        EXPECT_EQ(Movement->State, MS::Grounded);
        EXPECT_EQ(Movement->Momentum, glm::vec3(0.0f));
        EXPECT_EQ(v, glm::vec3(0, 0.25f, 0));
        EXPECT_TRUE(Sensor->IsUsingExtendedSensorRange);
    }
}

TEST_F(MovementController, WalkingRunningAndDiagonalInput) {
    struct Case {
        const char* Name;
        glm::vec2 Move;
        int RunPresses;  // on consecutive frames before the measured frame
        float Speed;
    };
    const Case cases[] = {
        {"walk", {0, 1}, 0, 10.0f},
        {"run after one press", {0, 1}, 1, 14.0f},
        {"a second press walks again", {0, 1}, 2, 10.0f},
        {"diagonal is normalised", {1, 1}, 0, 10.0f},
        {"a short push is not lengthened", {0.3f, 0.4f}, 0, 5.0f},
        {"running diagonal", {-1, 1}, 1, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Running is a toggle that lasts from one case to the next, so it is switched off first.
        Movement->IsRun = false;
        // A frame with the run flag counts as a press of its own, even right after another: one
        // press gives 14, two on consecutive frames give 10 again.
        for (int i = 0; i < c.RunPresses; ++i) Step(c.Move, false, true);
        Step(c.Move);
        const glm::vec3 v = Step(c.Move);
        // Input longer than 1 is cut to length 1, shorter input scales the speed: {1, 1} still
        // gives 10, while {0.3, 0.4} has length 0.5 and gives 5.
        EXPECT_NEAR(glm::length(v), c.Speed, 1e-4f);
        const glm::vec3 direction = glm::normalize(glm::vec3(c.Move.x, 0, c.Move.y));
        EXPECT_NEAR(glm::distance(glm::normalize(v), direction), 0.0f, 1e-5f);
        EXPECT_EQ(Movement->State, MS::Grounded);
    }
}

TEST_F(MovementController, LettingGoOfTheMoveInputEndsRunning) {
    Step({0, 1}, false, true);
    EXPECT_TRUE(Movement->IsRun);
    Step({0, 0});
    EXPECT_FALSE(Movement->IsRun);
    // The run toggle was cleared by the frame without input, so moving again gives the walking
    // speed of 10 and not 14.
    EXPECT_NEAR(glm::length(Step({0, 1})), 10.0f, 1e-4f);
}

TEST_F(MovementController, WalkingFollowsTheCharactersOwnHeading) {
    // The camera keeps its default heading. If walking followed the camera, the result would point
    // along +Z instead.
    Movement->GetTransform()->SetEulerAngles({0, 90, 0});  // forward is +X
    const glm::vec3 v = Step({0, 1});
    EXPECT_NEAR(glm::distance(v, glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(MovementController, AJumpTapRisesThenGravityBringsItBack) {
    Step();
    glm::vec3 v = Step({0, 0}, true);
    EXPECT_EQ(Movement->State, MS::Jumping);
    EXPECT_FLOAT_EQ(v.y, 10.0f);
    EXPECT_FALSE(Sensor->IsUsingExtendedSensorRange);
    EXPECT_FLOAT_EQ(Movement->CurrentJumpStartTime, Time);

    // The sensor does not notice the jump by itself; without this call the next frame would still
    // find ground.
    InAir();
    v = Step();
    EXPECT_EQ(Movement->State, MS::Rising);
    // Gravity takes 30/64, about 0.47, per frame, so the first frame after the key is let go
    // leaves about 9.53.
    EXPECT_FLOAT_EQ(v.y, 10.0f - 30.0f * kFrame);
    int risingFrames = 1;
    // The limit of 100 frames ends the loop even if the character should never start to fall.
    while (Movement->State == MS::Rising && risingFrames < 100) {
        Step();
        ++risingFrames;
    }
    // 10 u/s against 30 u/s²: a third of a second up.
    EXPECT_EQ(Movement->State, MS::Falling);
    // 10 divided by 30/64 is about 21.3 frames. The integer 64 / 3 + 1 is 22, and the tolerance of
    // one covers the frame in which the state changes.
    EXPECT_NEAR(risingFrames, 64 / 3 + 1, 1);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_LT(Movement->Momentum.y, 0.0f);
    OnGround();
    Step();
    EXPECT_EQ(Movement->State, MS::Grounded);
    EXPECT_EQ(Movement->Momentum, glm::vec3(0.0f));
}

TEST_F(MovementController, HoldingJumpClimbsAtJumpSpeedUntilLetGo) {
    Step({0, 0}, true);
    InAir();
    // 64 frames are a full second with the key held. Gravity takes nothing off the climb during
    // that time.
    for (int i = 0; i < 64; ++i) {
        const glm::vec3 v = Step({0, 0}, true);
        ASSERT_EQ(Movement->State, MS::Jumping) << i;  // well past JumpDuration
        ASSERT_FLOAT_EQ(v.y, 10.0f) << i;
    }
    Step();
    EXPECT_EQ(Movement->State, MS::Rising);
}

TEST_F(MovementController, EachNewPressInTheAirStartsANewJump) {
    Step({0, 0}, true);
    InAir();
    // The jump leaves 10 upwards and 40 frames of gravity take 18.75 off, so the character falls
    // at about 8.75.
    for (int i = 0; i < 40; ++i) Step();
    ASSERT_EQ(Movement->State, MS::Falling);
    const float falling = Movement->Momentum.y;
    ASSERT_LT(falling, -1.0f);

    glm::vec3 v = Step({0, 0}, true);
    EXPECT_EQ(Movement->State, MS::Jumping);
    // The first frame of an air jump adds the jump speed to the fall: about -8.75 - 0.47 + 10 =
    // 0.78. The next frame with the key held raises it to the full 10.
    EXPECT_NEAR(v.y, falling - 30.0f * kFrame + 10.0f, 1e-4f);
    v = Step({0, 0}, true);
    EXPECT_FLOAT_EQ(v.y, 10.0f);
    // Held on: no further jump starts; the climb stays at JumpSpeed.
    const float start = Movement->CurrentJumpStartTime;
    Step({0, 0}, true);
    EXPECT_EQ(Movement->CurrentJumpStartTime, start);
}

TEST_F(MovementController, WalkingOffALedgeKeepsTheSpeedThenItDecays) {
    // While walking, the speed comes from the input and is not held as momentum. These frames
    // provide the walking velocity that is taken over when the ground is lost.
    for (int i = 0; i < 5; ++i) Step({0, 1});
    InAir();
    glm::vec3 v = Step({0, 1});
    EXPECT_EQ(Movement->State, MS::Falling);
    // The walking speed became momentum; air friction takes its first bite in the same frame.
    EXPECT_NEAR(Movement->Momentum.z, 10.0f - 0.5f * kFrame, 1e-5f);
    EXPECT_EQ(v.z, Movement->Momentum.z);  // no input velocity in the air
    EXPECT_FLOAT_EQ(v.y, -30.0f * kFrame);
    // Air control holds it at walking speed while the input stays...
    for (int i = 0; i < 32; ++i) v = Step({0, 1});
    EXPECT_NEAR(Horizontal(v), 10.0f, 0.01f);
    EXPECT_LE(Horizontal(v), 10.0f);
    // ...and without input it fades at AirFriction.
    const float before = Movement->Momentum.z;
    // Over 64 frames, or one second, a friction of 0.5 per second takes off 0.5 in total.
    for (int i = 0; i < 64; ++i) v = Step();
    EXPECT_NEAR(Movement->Momentum.z, before - 0.5f, 1e-4f);
}

TEST_F(MovementController, FasterThanWalkingInTheAirSteeringAddsNoSpeedAlongTheMotion) {
    InAir();
    Movement->State = MS::Falling;
    // Twice the walking speed, so pushing forward has nothing to add and only friction changes the
    // value.
    Movement->Momentum = {0, 0, 20};
    Step({0, 1});
    EXPECT_NEAR(Movement->Momentum.z, 20.0f - 0.5f * kFrame, 1e-4f);
    EXPECT_NEAR(Movement->Momentum.x, 0.0f, 1e-6f);
    // Sideways input turns the motion at a quarter of the air-control rate.
    Movement->Momentum = {0, 0, 20};
    Step({1, 0});
    // 10 * 1/64 * 2 * 0.25 is about 0.078 gained sideways in one frame.
    EXPECT_NEAR(Movement->Momentum.x, 10.0f * kFrame * 2.0f * 0.25f, 1e-3f);
}

TEST_F(MovementController, APushTravelsInForceAndFades) {
    Movement->Force = {20, 0, 0};
    glm::vec3 v = Step();
    // A push loses 25/64, about 0.39, per frame, so 20 becomes about 19.61 in the first one.
    EXPECT_FLOAT_EQ(v.x, 20.0f - 25.0f * kFrame);
    EXPECT_FALSE(Sensor->IsUsingExtendedSensorRange);
    EXPECT_EQ(Movement->Momentum, glm::vec3(0.0f));  // the push is not momentum
    int frames = 1;
    while (Movement->Force != glm::vec3(0.0f) && frames < 200) {
        Step();
        ++frames;
    }
    // Down at 25 u/s until its length is below √0.1, then zero at once.
    EXPECT_EQ(frames, static_cast<int>(std::ceil((20.0f - std::sqrt(0.1f)) / (25.0f * kFrame))));
    Step();
    EXPECT_TRUE(Sensor->IsUsingExtendedSensorRange);
}

TEST_F(MovementController, TooSteepGroundSlidesAndOnlySidewaysInputSteers) {
    // The limit is set below the 45° of the slope, which makes the ground too steep.
    Movement->SlopeLimit = 30.0f;
    const glm::vec3 normal = glm::normalize(glm::vec3(0, 1, -1));  // 45°, falling towards -Z
    OnGround(normal);
    Step();
    EXPECT_EQ(Movement->State, MS::Sliding);
    for (int i = 0; i < 10; ++i) Step();
    const glm::vec3 still = Movement->Momentum;
    EXPECT_LT(still.z, 0.0f);  // slides down the slope
    EXPECT_LT(still.y, 0.0f);
    // Momentum at right angles to the normal runs along the surface, neither into it nor away from
    // it.
    EXPECT_NEAR(glm::dot(still, normal), 0.0f, 1e-4f);  // along the ground

    // The same again with input along the fall line, up and down: no difference.
    for (glm::vec2 fallLine : {glm::vec2(0, 1), glm::vec2(0, -1)}) {
        Movement->Momentum = {};
        Movement->State = MS::Grounded;
        // The saved walking velocity must be cleared too: going from grounded to sliding adds it
        // to momentum, and the run would no longer start like the first one.
        Movement->SavedMovementVelocity = {};
        Step();
        for (int i = 0; i < 10; ++i) Step(fallLine);
        EXPECT_NEAR(glm::distance(Movement->Momentum, still), 0.0f, 1e-4f);
    }
    Step({1, 0});
    EXPECT_GT(Movement->Momentum.x, 0.0f);

    // With the default limit the same slope is walkable.
    Movement->SlopeLimit = 80.0f;
    Movement->Momentum = {};
    Step();
    EXPECT_EQ(Movement->State, MS::Grounded);
}

TEST_F(MovementController, SwimmingFollowsTheCameraWithoutGravity) {
    InWater();
    Camera->SetEulerAngles({30, 0, 0});  // looking down
    Movement->Momentum = {0, 5, 0};
    const glm::vec3 v = Step({0, 1});
    EXPECT_EQ(Movement->State, MS::Swimming);
    // Taking momentum out of the result leaves the swimming velocity alone: 7 along the camera's
    // view. At 30° downwards its vertical part is -3.5.
    EXPECT_NEAR(glm::distance(v - Movement->Momentum, Camera->Forward() * 7.0f), 0.0f, 1e-4f);
    EXPECT_LT((v - Movement->Momentum).y, 0.0f);  // dives
    EXPECT_NEAR(Movement->Momentum.y, 5.0f - 25.0f * kFrame, 1e-5f);
    // At 25/64 per frame a momentum of 5 needs 13 frames to vanish, so 20 more are enough, and it
    // must stop at zero without turning negative.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(Movement->Momentum, glm::vec3(0.0f));
}

TEST_F(MovementController, GroundContactLostAddsOnlyWhatTheMomentumDoesNotAlreadyCarry) {
    struct Case {
        glm::vec3 Momentum;
        glm::vec3 Expected;
    };
    const glm::vec3 walk{0, 0, 10};
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}},   // all of it
        {{0, 0, 4}, {0, 0, 10}},   // the rest up to the walking speed
        {{0, 0, 15}, {0, 0, 15}},  // already faster along it: nothing
        {{0, 0, -4}, {0, 0, 6}},   // against it: all of it
        {{5, 0, 0}, {5, 0, 10}},   // across it: all of it
        {{0, 3, 10}, {0, 3, 10}},  // rising with the full speed along it
    };
    // Only the part of the momentum along the walking direction counts: 4 along it leaves 6 to
    // add, while -4 or a sideways 5 leaves the whole 10.
    for (const Case& c : cases) {
        Movement->Momentum = c.Momentum;
        // The saved velocity is set again for each case, so no case depends on what the call
        // before it left there.
        Movement->SavedMovementVelocity = walk;
        Movement->OnGroundContactLost();
        EXPECT_NEAR(glm::distance(Movement->Momentum, c.Expected), 0.0f, 1e-5f)
            << c.Momentum.x << " " << c.Momentum.y << " " << c.Momentum.z;
    }
}

namespace {

// What the sensor reports in a table row. Steep differs from Ground only in its normal, which lies
// beyond the slope limit the test sets.
enum class Where { Ground, Steep, Air, Water };

struct StateCase {
    MS From;
    Where Sensor;
    float MomentumUp;  // vertical momentum before the frame
    MS To;
    // True if leaving the ground state must turn the saved walking velocity into momentum. In the
    // table this happens on going from Grounded or Sliding to Rising, Falling or Swimming, and
    // from Grounded to Sliding, but not from Sliding back to Grounded.
    bool Lost;
};

// Rows where two conditions hold show which one wins: water beats upward momentum, and upward
// momentum beats flat or steep ground. The last row uses a number that no state has and expects
// Falling, even on flat ground.
const StateCase kStates[] = {
    {MS::Grounded, Where::Ground, 0, MS::Grounded, false},
    {MS::Grounded, Where::Water, 0, MS::Swimming, true},
    {MS::Grounded, Where::Ground, 2, MS::Rising, true},
    {MS::Grounded, Where::Air, 0, MS::Falling, true},
    {MS::Grounded, Where::Steep, 0, MS::Sliding, true},
    {MS::Sliding, Where::Steep, 0, MS::Sliding, false},
    {MS::Sliding, Where::Ground, 0, MS::Grounded, false},
    {MS::Sliding, Where::Air, 0, MS::Falling, true},
    {MS::Sliding, Where::Water, 0, MS::Swimming, true},
    {MS::Sliding, Where::Steep, 2, MS::Rising, true},
    {MS::Falling, Where::Air, -2, MS::Falling, false},
    {MS::Falling, Where::Ground, -2, MS::Grounded, false},
    {MS::Falling, Where::Steep, -2, MS::Sliding, false},
    {MS::Falling, Where::Water, -2, MS::Swimming, false},
    {MS::Falling, Where::Air, 2, MS::Rising, false},
    {MS::Rising, Where::Air, 2, MS::Rising, false},
    {MS::Rising, Where::Air, -2, MS::Falling, false},
    {MS::Rising, Where::Ground, 0, MS::Grounded, false},
    {MS::Swimming, Where::Water, 2, MS::Swimming, false},
    {MS::Swimming, Where::Air, 2, MS::Rising, false},
    {MS::Swimming, Where::Steep, 0, MS::Sliding, false},
    {MS::Swimming, Where::Ground, 0, MS::Grounded, false},
    {MS::Swimming, Where::Air, 0, MS::Falling, false},
    {static_cast<MS>(17), Where::Ground, 0, MS::Falling, false},
};

class StateTable : public MovementController, public ::testing::WithParamInterface<StateCase> {};

// Turns each row into a test of its own, on a newly set up character.
INSTANTIATE_TEST_SUITE_P(Movement, StateTable, ::testing::ValuesIn(kStates));

}  // namespace

TEST_P(StateTable, FirstMatchingRowDecides) {
    const StateCase& c = GetParam();
    Movement->SlopeLimit = 30.0f;
    switch (c.Sensor) {
        case Where::Ground:
            OnGround();
            break;
        case Where::Steep:
            // This slope is 45°, against the limit of 30° set above.
            OnGround({0, 1, -1});
            break;
        case Where::Air:
            InAir();
            break;
        case Where::Water:
            InWater();
            break;
    }
    Movement->State = c.From;
    Movement->Momentum = {0, c.MomentumUp, 0};
    // Momentum starts with no X part, so an X of 1 afterwards can only have come from this
    // velocity.
    Movement->SavedMovementVelocity = {1, 0, 0};  // shows whether the ground contact was lost
    // The decision is called directly, without the rest of the frame, so no gravity or friction
    // alters the momentum compared below. Handing over the walking velocity is a side effect of
    // this call.
    EXPECT_EQ(Movement->DetermineState(1.0f), c.To);
    EXPECT_EQ(Movement->Momentum.x == 1.0f, c.Lost);
}

TEST_F(MovementController, AJumpEndsWhenItsKeyIsLetGoOrItsTimeIsUpWithoutTheKey) {
    struct Case {
        bool Held;
        bool LetGo;
        float Since;
        bool Water;
        MS To;
    };
    const Case cases[] = {
        {true, false, 5.0f, false, MS::Jumping},  // held: the jetpack goes on
        {false, true, 0.0f, false, MS::Rising},   // let go this frame
        {false, true, 0.0f, true, MS::Swimming},
        {false, false, 0.1f, false, MS::Jumping},  // not held, but within JumpDuration
        {false, false, 0.3f, false, MS::Rising},
    };
    for (const Case& c : cases) {
        c.Water ? InWater() : InAir();
        Movement->State = MS::Jumping;
        // The key flags are written directly, which allows combinations such as neither held nor
        // just let go that Step would not leave standing.
        Movement->JumpKeyIsPressed = c.Held;
        Movement->JumpKeyWasLetGo = c.LetGo;
        Movement->CurrentJumpStartTime = 10.0f;
        // The start time is 10, so the times tried are 10.1, still jumping, and 10.3, past the
        // jump's duration. Out of water the jump ends in Rising even though momentum is zero here.
        EXPECT_EQ(Movement->DetermineState(10.0f + c.Since), c.To) << c.Held << c.LetGo << c.Since;
    }
}
