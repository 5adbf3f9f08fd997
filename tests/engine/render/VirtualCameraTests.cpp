/*
 * Checks how the brain on the main camera picks a virtual camera and brings the real camera to it,
 * by cut or by blend, with follow offset, look-at target, lens values and dolly path. Each test
 * makes virtual cameras, changes their priority or state, runs frames and reads the outcome from
 * the real camera. A frame lasts 1/64 second and the default blend is linear over one second, so
 * frame counts read as blend fractions: 16 frames are a quarter, 64 the whole.
 */
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Math.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using namespace engine::test;

namespace {

// The linear one-second blend set here lets the tests work out positions by hand; a test that
// needs another style sets it on Brain before the switch it concerns.
class VirtualCameras : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        GameObject* main = GameObject::Create("Main");
        main->SetTag(Camera::MainCameraTag);
        MainCamera = main->AddComponent<Camera>();
        Brain = main->AddComponent<CameraBrain>();
        Brain->DefaultBlend = CameraBlendStyle::Linear;
        Brain->DefaultBlendTime = 1.0f;
    }
    // The priority is written after AddComponent, when the component already exists with its
    // default value. That works because the winner is chosen from the current priorities, as the
    // tests that change Priority later also rely on.
    VirtualCamera* MakeVirtual(const char* name, int priority, glm::vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        VirtualCamera* vc = object->AddComponent<VirtualCamera>();
        vc->Priority = priority;
        return vc;
    }
    glm::vec3 MainPosition() const { return MainCamera->GetTransform()->Position(); }

    // Both belong to the "Main" object; the fixture only borrows them.
    Camera* MainCamera = nullptr;
    CameraBrain* Brain = nullptr;
};

TEST_F(VirtualCameras, TheHighestPriorityWinsAndATieGoesToTheLatestActivated) {
    VirtualCamera* low = MakeVirtual("Low", 5, {1, 0, 0});
    VirtualCamera* high = MakeVirtual("High", 10, {2, 0, 0});
    EXPECT_EQ(VirtualCamera::Winner(), high);
    VirtualCamera* tie = MakeVirtual("Tie", 10, {3, 0, 0});
    EXPECT_EQ(VirtualCamera::Winner(), tie);
    // Re-activating the older one of a tie makes it the latest.
    high->GetGameObject()->SetActive(false);
    // Tie keeps priority 10 and stays active, so the activation order is all that changed.
    high->GetGameObject()->SetActive(true);
    EXPECT_EQ(VirtualCamera::Winner(), high);
    // A camera drops out of the contest in either way: by disabling the component or by
    // deactivating its object.
    high->SetEnabled(false);
    tie->GetGameObject()->SetActive(false);
    EXPECT_EQ(VirtualCamera::Winner(), low);
    // Priority ranks cameras but does not exclude them: a negative one still wins when nobody else
    // is left.
    low->Priority = -1;
    EXPECT_EQ(VirtualCamera::Winner(), low);  // the only one left
    low->SetEnabled(false);
    EXPECT_EQ(VirtualCamera::Winner(), nullptr);
}

TEST_F(VirtualCameras, TheFirstWinnerIsACutAndLaterSwitchesBlendOverTheBlendTime) {
    VirtualCamera* a = MakeVirtual("A", 10, {0, 0, 0});
    a->FieldOfView = 40;
    Frame();
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(Brain->IsBlending());
    EXPECT_EQ(MainCamera->FieldOfView, 40.0f);

    // 64 units over 64 frames make one unit a frame, and the field of view goes from 40 to 80, so
    // halfway reads x = 32 and 60 degrees.
    VirtualCamera* b = MakeVirtual("Death", 100, {64, 0, 0});
    b->FieldOfView = 80;
    Frame();  // the switch: the blend starts where the view was
    EXPECT_EQ(Brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(Brain->IsBlending());
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0));
    // The frame of the switch counts as progress 0, so the blend needs 64 more frames after it,
    // run here as 32 + 32.
    Frame(32);  // half of one second, linear
    EXPECT_NEAR(MainPosition().x, 32.0f, 1e-3f);
    EXPECT_NEAR(MainCamera->FieldOfView, 60.0f, 1e-3f);
    Frame(32);
    EXPECT_NEAR(MainPosition().x, 64.0f, 1e-4f);
    EXPECT_FALSE(Brain->IsBlending());
    // Once blended, the view follows its camera at once.
    b->GetTransform()->SetPosition({70, 0, 0});
    Frame();
    EXPECT_EQ(MainPosition(), glm::vec3(70, 0, 0));
}

TEST_F(VirtualCameras, ACameraThatForgotItsPreviousStateIsCutToOnceThenBlendedToAgain) {
    VirtualCamera* a = MakeVirtual("A", 10, {0, 0, 0});
    Frame();
    VirtualCamera* b = MakeVirtual("B", 5, {64, 0, 0});
    // Makes the next switch to this camera a cut. The mark stays until the camera wins, so it can
    // be set well ahead of the switch.
    b->ForgetPreviousState();
    EXPECT_FALSE(b->PreviousStateIsValid());
    Frame(3);  // not the winner yet: nothing is used up
    EXPECT_FALSE(b->PreviousStateIsValid());
    b->Priority = 20;
    Frame();
    EXPECT_EQ(Brain->ActiveVirtualCamera(), b);
    EXPECT_FALSE(Brain->IsBlending());
    EXPECT_EQ(MainPosition(), glm::vec3(64, 0, 0));
    // Winning used the mark up, which is why the later switch to B blends.
    EXPECT_TRUE(b->PreviousStateIsValid());
    // Back to A blends as usual, and so does the next switch to B.
    b->Priority = 5;
    Frame();
    EXPECT_EQ(Brain->ActiveVirtualCamera(), a);
    EXPECT_TRUE(Brain->IsBlending());
    // Lets the blend back to A finish, so the next one starts from A's place at x = 0.
    Frame(64);
    b->Priority = 20;
    Frame();
    EXPECT_TRUE(Brain->IsBlending());
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0));
}

TEST_F(VirtualCameras, EaseInOutIsSlowAtTheEndsAndCutSwitchesAtOnce) {
    Brain->DefaultBlend = CameraBlendStyle::EaseInOut;
    MakeVirtual("A", 10, {0, 0, 0});
    Frame();
    MakeVirtual("B", 20, {100, 0, 0});
    Frame();
    Frame(16);  // a quarter of the way in time
    // The curve is t * t * (3 - 2t). With t = 0.25 that is 0.0625 * 2.5 = 0.15625, so x is 15.625
    // where a linear blend would give 25.
    EXPECT_NEAR(MainPosition().x, 100.0f * (0.25f * 0.25f * (3 - 0.5f)), 1e-3f);
    // 16 + 48 = 64 frames complete the blend before the style changes.
    Frame(48);
    Brain->DefaultBlend = CameraBlendStyle::Cut;
    MakeVirtual("C", 30, {-5, 0, 0});
    Frame();
    EXPECT_EQ(MainPosition(), glm::vec3(-5, 0, 0));
    EXPECT_FALSE(Brain->IsBlending());
}

TEST_F(VirtualCameras, LosingTheWinnerBlendsBackAndPausedTimeHoldsTheBlend) {
    MakeVirtual("Player", 10, {0, 0, 0});
    Frame();
    VirtualCamera* vehicle = MakeVirtual("Vehicle", 20, {10, 0, 0});
    // One frame for the switch and 64 for the blend.
    Frame(65);
    EXPECT_EQ(MainPosition(), glm::vec3(10, 0, 0));
    Object::Destroy(vehicle->GetGameObject());
    // Destroy is deferred, so the vehicle still wins during this frame; the blend back starts in
    // the next one.
    Frame();  // destroyed at the end of that frame
    Frame();
    EXPECT_TRUE(Brain->IsBlending());
    Time::SetTimeScale(0.0f);
    const glm::vec3 held = MainPosition();
    Frame(10);
    EXPECT_EQ(MainPosition(), held);
    Time::SetTimeScale(1.0f);
    // The ten paused frames added no progress, so the blend still needs its full 64 frames.
    Frame(64);
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0));
}

TEST_F(VirtualCameras, FollowOffsetLookAtAndLens) {
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->GetTransform()->SetPosition({1, 2, 3});
    pivot->GetTransform()->SetEulerAngles({0, 90, 0});
    VirtualCamera* vc = MakeVirtual("FirstPerson", 10, {0, 0, 0});
    vc->Follow = pivot->GetTransform();
    vc->FollowOffset = {0, 0, -2};  // behind, in the pivot's space
    vc->FarClipPlane = 75;
    // The offset (0, 0, -2) becomes (-2, 0, 0) in world space, and added to the pivot's (1, 2, 3)
    // it gives (-1, 2, 3).
    Frame();
    // Yaw 90 turns local -Z into world -X.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(MainPosition(), glm::vec3(-1, 2, 3), 1e-4f)));
    // Without a LookAt target the view takes the rotation of the Follow target.
    EXPECT_NEAR(Quat::Angle(MainCamera->GetTransform()->Rotation(), pivot->GetTransform()->Rotation()), 0.0f,
                1e-2f);
    EXPECT_EQ(MainCamera->FarClipPlane, 75.0f);

    GameObject* ragdoll = GameObject::Create("Ragdoll");
    // Ten units along +Z from the camera's place at (-1, 2, 3), so looking at it must replace the
    // pivot's yaw of 90 degrees.
    ragdoll->GetTransform()->SetPosition({-1, 2, 13});
    vc->LookAt = ragdoll->GetTransform();
    Frame();
    const glm::vec3 forward = MainCamera->GetTransform()->Forward();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(forward, glm::vec3(0, 0, 1), 1e-4f)));
}

TEST_F(VirtualCameras, ADollyCameraRidesItsPathByNormalisedPosition) {
    GameObject* track = GameObject::Create("Track");
    track->GetTransform()->SetPosition({0, 1, 0});
    DollyPath* path = track->AddComponent<DollyPath>();
    // Waypoints are in the track's space, so the track's height of 1 is added to each. The legs
    // are 10 m and 30 m.
    path->Waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 30}};  // 40 m
    VirtualCamera* vc = MakeVirtual("Tube", 10, {0, 0, 0});
    vc->Path = path;
    // Positions are fractions of the length and not of the waypoint count: 0.125 * 40 = 5 m lies
    // on the first leg, 0.25 is the corner at 10 m, and 0.625 is 25 m, or 15 m into the second
    // leg. Values below 0 or above 1 clamp to the ends.
    const std::vector<std::pair<float, glm::vec3>> cases{
        {0.0f, {0, 1, 0}},   {0.125f, {5, 1, 0}}, {0.25f, {10, 1, 0}}, {0.625f, {10, 1, 15}},
        {1.0f, {10, 1, 30}}, {-1.0f, {0, 1, 0}},  {2.0f, {10, 1, 30}}};
    for (const auto& [position, expected] : cases) {
        vc->PathPosition = position;
        Frame();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(MainPosition(), expected, 1e-4f))) << "at " << position;
    }
    EXPECT_FLOAT_EQ(path->PathLength(), 40.0f);
    // 0.8 * 40 = 32 m is on the second leg, which runs along +Z.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(path->EvaluateTangent(0.8f), glm::vec3(0, 0, 1), 1e-5f)));
}

}  // namespace
