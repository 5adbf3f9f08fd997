// Look rotations toward directions and points, including the vertical ones, and distance tests.
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/utils/TransformExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Checks rotations by what they do to the forward vector rather than by their raw components,
// which keeps the expected values readable. The TryGet functions report through their result
// whether a direction exists and write the rotation to their last argument, identity when there is
// none. FaceToPoint applies such a rotation to a transform and so needs a scene with an object in
// it; the other tests run on plain vectors.
bool IsFinite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(TransformExtensions, LookRotationAlongTheDirectionOrFalseForNone) {
    struct Case {
        const char* Name;
        glm::vec3 Direction;
        bool FreeseY;
        bool Ok;
        glm::vec3 Forward;  // forward of the result
    };
    // With FreeseY set the y part is dropped before the length counts: {3, 5, 4} becomes {3, 0,
    // 4}, of length 5, and so {0.6, 0, 0.8}, while {0, 5, 0} has nothing left and fails. The last
    // two rows hold the cut-off length between 1e-6 and 2e-5.
    const std::vector<Case> cases{
        {"forward", {0, 0, 1}, false, true, {0, 0, 1}},
        {"right, long", {7, 0, 0}, false, true, {1, 0, 0}},
        {"slanted, kept", {0, 1, 1}, false, true, {0, 0.70710678f, 0.70710678f}},
        {"slanted, flattened", {3, 5, 4}, true, true, {0.6f, 0, 0.8f}},
        {"straight up, flattened", {0, 5, 0}, true, false, {0, 0, 1}},
        {"zero", {0, 0, 0}, false, false, {0, 0, 1}},
        {"below the threshold", {1e-6f, 0, 0}, false, false, {0, 0, 1}},
        {"just above the threshold", {2e-5f, 0, 0}, false, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts from a valid rotation that is not identity, so a failing call passes only if it
        // really writes identity.
        glm::quat q(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(TransformExtensions::TryGetLookRotation(c.Direction, c.FreeseY, q), c.Ok) << c.Name;
        if (!c.Ok) {
            EXPECT_EQ(q, Quat::Identity()) << c.Name;
        }
        ExpectVec(q * Vec3::Forward(), c.Forward, c.Name);
        // With world up: the object's right stays level.
        if (c.Ok) {
            EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f) << c.Name;
        }
    }
}

TEST(TransformExtensions, VerticalDirectionsGiveAPlainPitchNeverNaN) {
    struct Case {
        glm::vec3 Direction;
        glm::quat Expected;
    };
    // A vertical direction is parallel to world up, so their cross product has no length and
    // normalizing it would give NaN. The rows with 1e-7 come so close to that case that they must
    // give the same pitch. A pitch of -90 degrees looks up, +90 looks down.
    const std::vector<Case> cases{
        {{0, 1, 0}, Quat::Euler(-90, 0, 0)},     {{0, 3, 0}, Quat::Euler(-90, 0, 0)},
        {{0, -1, 0}, Quat::Euler(90, 0, 0)},     {{1e-7f, 1, 0}, Quat::Euler(-90, 0, 0)},
        {{0, -1, 1e-7f}, Quat::Euler(90, 0, 0)},
    };
    for (const Case& c : cases) {
        glm::quat q;
        ASSERT_TRUE(TransformExtensions::TryGetLookRotation(c.Direction, false, q));
        EXPECT_TRUE(IsFinite(q));
        EXPECT_LT(Quat::Angle(q, c.Expected), 0.01f) << c.Direction.x << "," << c.Direction.y;
        ExpectVec(q * Vec3::Forward(), glm::normalize(c.Direction), "forward");
    }
    // Every direction on the way from forward to straight up stays a valid rotation.
    for (int i = 0; i <= 1000; ++i) {
        // Steps of 0.09 degrees close in on the vertical, where a switch between the general and
        // the vertical case could leave a gap. At the last step the cosine is a tiny rounding
        // remainder, not exactly 0.
        const float angle = glm::radians(90.0f) * i / 1000;
        glm::quat q;
        ASSERT_TRUE(TransformExtensions::TryGetLookRotation({0, std::sin(angle), std::cos(angle)}, false, q));
        ASSERT_TRUE(IsFinite(q)) << i;
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f) << i;
    }
}

class FaceToPointScene : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
    }
};

TEST_F(FaceToPointScene, TargetRotationIsLevelAndFalseStraightAboveOrBelow) {
    GameObject* o = GameObject::Create("unit");
    o->GetTransform()->SetPosition({1, 2, 3});
    struct Case {
        glm::vec3 Point;
        bool Ok;
        glm::vec3 Forward;
    };
    // The object stands at {1, 2, 3}, and only the horizontal offset counts: {4, -5, 3} lies {3,
    // -7, 0} away, which flattens to {3, 0, 0} and gives +x. Points that share its x and z, its
    // own position included, leave no direction.
    const std::vector<Case> cases{
        {{1, 10, 8}, true, {0, 0, 1}},   {{4, -5, 3}, true, {1, 0, 0}}, {{1, 50, 3}, false, {0, 0, 1}},
        {{1, -50, 3}, false, {0, 0, 1}}, {{1, 2, 3}, false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        glm::quat q(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(TransformExtensions::TryGetTargetRotation(*o->GetTransform(), c.Point, q), c.Ok);
        if (!c.Ok) {
            EXPECT_EQ(q, Quat::Identity());
        }
        ExpectVec(q * Vec3::Forward(), c.Forward, "target");
    }

    // FaceToPoint turns toward a point on the level and leaves the rotation for one straight above.
    TransformExtensions::FaceToPoint(*o->GetTransform(), {-4, 7, 3});
    ExpectVec(o->GetTransform()->Forward(), {-1, 0, 0}, "faced");
    // Taken while the object faces -x, so a call that wrote identity for the point overhead would
    // be noticed.
    const glm::quat before = o->GetTransform()->Rotation();
    TransformExtensions::FaceToPoint(*o->GetTransform(), {1, 9, 3});
    EXPECT_EQ(o->GetTransform()->Rotation(), before);
}

TEST(AIUtils, IsNearIncludesTheRadiusItself) {
    struct Case {
        glm::vec3 A, B;
        float Radius;
        bool Near;
    };
    // {3, 4, 0} is exactly 5 away, so 5 is near and 4.99 is not. The row with distance 0.5 and
    // radius 0.25 guards against comparing a squared distance with a plain radius: 0.5 * 0.5 =
    // 0.25 would wrongly pass.
    const std::vector<Case> cases{
        {{0, 0, 0}, {3, 4, 0}, 5.0f, true},  {{0, 0, 0}, {3, 4, 0}, 4.99f, false},
        {{1, 1, 1}, {1, 1, 1}, 0.0f, true},  {{0, 0, 0}, {0, 0.5f, 0}, 0.25f, false},
        {{-2, 0, 0}, {2, 0, 0}, 4.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(AIUtils::IsNear(c.A, c.B, c.Radius), c.Near) << c.Radius;
}
