/*
 * Checks the camera's conversions between world and screen and the choice of the main camera. The
 * fixture fixes the screen at 800 by 400, so the view's centre is pixel (400, 200), and resets it
 * after each test. Screen points carry the distance along the viewing axis in z, which is what
 * lets a point be converted back to the world.
 */
#include "../scene/SceneTestSupport.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using namespace engine::test;

namespace {

class Cameras : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screen::SetResolution(800, 400, false);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Screen::Reset();
    }
    Camera* MakeCamera(const char* name, bool main) {
        GameObject* object = GameObject::Create(name);
        if (main) object->SetTag(Camera::MainCameraTag);
        return object->AddComponent<Camera>();
    }
};

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    // The tolerance applies to each component separately, not to the length of the difference.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_F(Cameras, ProjectsIntoPixelsFromTheBottomLeft) {
    Camera* camera = MakeCamera("Eye", true);
    camera->GetTransform()->SetPosition({1, 2, 3});
    // Straight ahead lands in the middle at its distance; right and up go right and up.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({1, 2, 13}), {400, 200, 10}));
    // One unit sideways or up at distance 10 is about 34.6 pixels: 200 pixels cover tan(30°) * 10,
    // or 5.77 units. So up.y comes to about 234.6, while the other axis must not move.
    const glm::vec3 right = camera->WorldToScreenPoint({2, 2, 13});
    const glm::vec3 up = camera->WorldToScreenPoint({1, 3, 13});
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 200.0f, 1e-3f);
    EXPECT_GT(up.y, 200.0f);
    EXPECT_NEAR(up.x, 400.0f, 1e-3f);
    // The top edge of the view is half the vertical field of view above the axis.
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({1, 2 + halfHeight, 13}), {400, 400, 10}));
    // Behind the camera is a negative distance.
    EXPECT_LT(camera->WorldToScreenPoint({1, 2, -5}).z, 0.0f);
}

TEST_F(Cameras, ScreenPointsAndRaysInvertTheProjectionForATurnedCamera) {
    Camera* camera = MakeCamera("Eye", true);
    camera->GetTransform()->SetPosition({-4, 1, 0});
    camera->GetTransform()->SetEulerAngles({20, 70, 0});
    const glm::vec3 world{3, -1, 6};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world));
    const Ray ray = camera->ScreenPointToRay(screen);
    // Measures from the ray's own origin, so the check holds wherever along the line the ray
    // starts.
    EXPECT_TRUE(Near(ray.GetPoint(glm::length(world - ray.Origin)), world));
    EXPECT_TRUE(Near(camera->ScreenPointToRay({400, 200, 0}).Direction, camera->GetTransform()->Forward()));
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* side = MakeCamera("Side", false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("First", true);
    Camera* second = MakeCamera("Second", true);
    EXPECT_EQ(Camera::Main(), first);
    // Disabling First passes the role to Second, the next tagged camera.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    Object::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // First still exists but is disabled, so the list holds only the untagged Side.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{side});
}
