// The first-person look through its system, with exact 1/64 s frames: the look input turns the
// target heading at once, the body eases after it, and the pivot's pitch stays in its limits.
#include "../SystemsTestSupport.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/camera/FPSCameraSystem.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using engine::test::kFrame;

namespace {

// Yaw of a rotation in (-180, 180], degrees.
float Yaw(glm::quat q) {
    // Turns the forward axis by the rotation and reads the heading from its x and z parts, so
    // facing +z gives 0 and facing +x gives 90. The y part is ignored, which keeps pitch out of
    // the result.
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Builds the rig body > pivot > camera without a scene. Heading is read from the body and pitch
// from the pivot's local rotation, so each test can check one without the other mixing in.
class FPSCamera : public game::test::SystemsTest {
protected:
    void SetUp() override {
        game::test::SystemsTest::SetUp();
        Systems->Add<FPSCameraSystem>();
        Systems->Init();

        GameObject* body = GameObject::Create("player");
        Pivot = GameObject::Create("pivot")->GetTransform();
        Pivot->SetParent(body->GetTransform(), false);
        GameObject* camera = GameObject::Create("camera");
        camera->GetTransform()->SetParent(Pivot, false);
        VirtualCamera* virtualCamera = camera->AddComponent<VirtualCamera>();
        virtualCamera->Follow = ObjRef<Transform>(Pivot);
        Holder = body->AddComponent<FPSCameraHolder>();
        Holder->Camera = ObjRef<VirtualCamera>(virtualCamera);
        Holder->RotationSpeed = 64;  // one degree per frame per unit of input
        // The holder gets its camera and speed before it is registered, and the entity id is read
        // only afterwards.
        EcsFactory::RegisterInEcs(body, *Shared->World);
        Entity = Holder->EcsEntity();
    }
    // Repeated calls reach the same input object and its values last across frames, so a stick set
    // once stays pushed through a long Run until a test overwrites it.
    PlayerInputData& Input() { return Shared->EventsBus->NewEventSingleton<PlayerInputData>(); }
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            Systems->Run();
        }
    }
    float BodyYaw() const { return Yaw(Holder->Transform()->Rotation()); }

    FPSCameraHolder* Holder = nullptr;
    Transform* Pivot = nullptr;
    int Entity = -1;
};

}  // namespace

TEST_F(FPSCamera, YawInputMovesTheTargetAtOnceAndTheBodyEasesAfterIt) {
    Input().joystickRotate = {true, {1, 0}};
    float previous = BodyYaw();
    for (int frame = 1; frame <= 20; ++frame) {
        Run();
        EXPECT_FLOAT_EQ(Holder->RotationVelocity, 1.0f);
        EXPECT_FLOAT_EQ(Holder->TargetRotation().y, static_cast<float>(frame));
        // The body turns every frame but stays behind its target.
        EXPECT_GT(BodyYaw(), previous);
        // The body lags because each frame closes only a part of the gap: on frame 1 the target is
        // at 1 degree and the body near 5/64, about 0.08.
        EXPECT_LT(BodyYaw(), static_cast<float>(frame));
        previous = BodyYaw();
    }
    // The first frame closes RubberMod x dt of the one-degree gap.
    Input().joystickRotate = {};
    // With the stick released the target rests at 20. Each frame leaves 59/64 of the gap, so the
    // lag of about 9.5 degrees shrinks to almost nothing in 200 frames.
    Run(200);
    EXPECT_FLOAT_EQ(Holder->RotationVelocity, 0.0f);
    EXPECT_NEAR(BodyYaw(), 20.0f, 0.01f);
}

TEST_F(FPSCamera, TheFirstFrameClosesRubberModTimesTheFrameOfTheGap) {
    Input().joystickRotate = {true, {1, 0}};
    Holder->RotationSpeed = 64 * 8;  // an eight-degree gap after the first frame
    Run();
    // RubberMod still has its initial value of 5 here, so the body covers 8 x 5/64 = 0.625
    // degrees.
    EXPECT_NEAR(BodyYaw(), 8.0f * 5.0f / 64.0f, 0.01f);
    // A factor of one or more snaps the body to its target.
    Holder->RubberMod = 64;
    // The second frame moves the target from 8 to 16 and the factor is now 64 x 1/64 = 1, so the
    // body lands on 16 with no remaining lag.
    Run();
    EXPECT_NEAR(BodyYaw(), 16.0f, 1e-3f);
}

TEST_F(FPSCamera, TheSpawnHeadingIsKeptAndOnlyAWrittenTargetKeepsATeleport) {
    // The heading is set after registration but before the first frame, so the target must be
    // taken from the body when the system first runs. A target left at 0 would pull the body away
    // from 90.
    Holder->Transform()->SetEulerAngles({0, 90, 0});
    Run(10);
    EXPECT_NEAR(BodyYaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(Holder->TargetRotation().y, 90.0f, 1e-3f);

    // A teleport that turns the body but not the target is eased back.
    Holder->Transform()->SetEulerAngles({0, 180, 0});
    Run(200);
    EXPECT_NEAR(BodyYaw(), 90.0f, 0.05f);

    Holder->Transform()->SetEulerAngles({0, 180, 0});
    // Writing body and target together leaves no gap to ease. The check below takes the absolute
    // value because a half turn may read as 180 or -180.
    Holder->SetTargetRotation({0, 180, 0});
    Run(200);
    EXPECT_NEAR(std::abs(BodyYaw()), 180.0f, 1e-3f);
}

TEST_F(FPSCamera, PitchStaysInsideItsLimitsHoweverLongItIsPushed) {
    // Negative pitch looks up, so BottomClamp bounds looking up and TopClamp bounds looking down.
    // The unequal values make swapped limits show.
    Holder->TopClamp = 30;
    Holder->BottomClamp = -45;
    struct Case {
        const char* Name;
        float Push;  // look input y: up is positive
        float Limit;
    };
    for (const Case& c : {Case{"pushing up looks up to the bottom limit", 1, -45},
                          Case{"pushing down looks down to the top limit", -1, 30},
                          Case{"a hard push still stops at the limit", 7, -45}}) {
        SCOPED_TRACE(c.Name);
        // Each case starts level again. A push of 1 reaches -45 on frame 45 and is held there for
        // the other 255; a push of 7 is at -42 after six frames, and the seventh would give -49
        // without the clamp.
        Holder->FollowTargetPitch = 0;
        Input().joystickRotate = {true, {0, c.Push}};
        for (int i = 0; i < 300; ++i) {
            Run();
            // Checked on every frame, because an overshoot corrected one frame later would still
            // end on the right limit.
            ASSERT_GE(Holder->FollowTargetPitch, -45.0f);
            ASSERT_LE(Holder->FollowTargetPitch, 30.0f);
        }
        EXPECT_FLOAT_EQ(Holder->FollowTargetPitch, c.Limit);
        // The pivot turns about its own x axis only; the body keeps its heading.
        const glm::quat expected = Quat::Euler(c.Limit, 0, 0);
        EXPECT_NEAR(Quat::Angle(Pivot->LocalRotation(), expected), 0.0f, 0.05f);
        EXPECT_NEAR(BodyYaw(), 0.0f, 1e-4f);
    }
}

TEST_F(FPSCamera, PitchWrapsOnceBeforeTheClamp) {
    // Limits this wide keep the clamp out of play, so only the wrap can change the sums: -359.5 -
    // 1 = -360.5 becomes -0.5, and 359.5 + 1 = 360.5 becomes 0.5.
    Holder->TopClamp = 1000;
    Holder->BottomClamp = -1000;
    Holder->FollowTargetPitch = -359.5f;
    Input().joystickRotate = {true, {0, 1}};
    Run();
    EXPECT_FLOAT_EQ(Holder->FollowTargetPitch, -0.5f);
    Holder->FollowTargetPitch = 359.5f;
    Input().joystickRotate = {true, {0, -1}};
    Run();
    EXPECT_FLOAT_EQ(Holder->FollowTargetPitch, 0.5f);
}

TEST_F(FPSCamera, WhichJoysticksTurnTheView) {
    struct Case {
        const char* Name;
        // A pointer to member, so one loop can push a different stick in each case.
        PlayerInputData::JoystickData PlayerInputData::*Stick;
        bool Active;
        float Turn;  // degrees this frame for a direction of (1, 0)
    };
    const Case cases[] = {
        {"the look joystick turns even when not marked held", &PlayerInputData::joystickRotate, false, 1},
        {"the look joystick held", &PlayerInputData::joystickRotate, true, 1},
        {"the aim joystick while held", &PlayerInputData::joystickWeaponAim, true, 1},
        {"the aim joystick let go", &PlayerInputData::joystickWeaponAim, false, 0},
        {"tool joystick 1 while held", &PlayerInputData::joystickTool1, true, 1},
        {"tool joystick 1 let go", &PlayerInputData::joystickTool1, false, 0},
        {"tool joystick 2 while held", &PlayerInputData::joystickTool2, true, 1},
        {"tool joystick 2 let go", &PlayerInputData::joystickTool2, false, 0},
        {"the move joystick never turns", &PlayerInputData::joystickMove, true, 0},
        {"vehicle weapon joysticks never turn", &PlayerInputData::joystickVehicleWeapon1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears every stick, or the one pushed by the previous case would go on turning the view.
        Input() = PlayerInputData{};
        (Input().*c.Stick) = {c.Active, {1, 0}};
        Run();
        // RotationVelocity holds this frame's turn rather than a running sum, so the cases can
        // share one body whatever its heading has become.
        EXPECT_FLOAT_EQ(Holder->RotationVelocity, c.Turn);
    }
}

TEST_F(FPSCamera, AimingWhileLookingAddsBothInputs) {
    Input().joystickRotate = {true, {0.5f, 0.25f}};
    Input().joystickWeaponAim = {true, {0.25f, 0.5f}};
    Run();
    // Yaw adds up to 0.5 + 0.25 and pitch to 0.25 + 0.5. The pitch is negative because pushing up
    // lowers it.
    EXPECT_FLOAT_EQ(Holder->RotationVelocity, 0.75f);
    EXPECT_FLOAT_EQ(Holder->FollowTargetPitch, -0.75f);
}

TEST_F(FPSCamera, NothingTurnsInAVehicle) {
    // The component on the player's entity is enough to stop the look; no vehicle object is
    // needed.
    Shared->World->GetPool<PlayerInVehicle>().Add(Entity);
    Input().joystickRotate = {true, {1, 1}};
    Holder->Transform()->SetEulerAngles({0, 45, 0});
    Run(10);
    EXPECT_FLOAT_EQ(Holder->RotationVelocity, 0.0f);
    EXPECT_FLOAT_EQ(Holder->FollowTargetPitch, 0.0f);
    EXPECT_NEAR(BodyYaw(), 45.0f, 1e-4f);
    // Compared exactly, without a tolerance: the pivot must keep the rotation it was created with.
    EXPECT_EQ(Pivot->LocalRotation(), Quat::Identity());
}
