/*
 * Checks the volume that a directional light's shadow map covers, with no scene or renderer
 * involved. Each test builds a camera view and makes a volume from it, a light direction, a shadow
 * distance and a map resolution. It then projects world points through the volume's matrix or asks
 * Catch whether a box can throw shadow into the view. Together the tests pin down a map that moves
 * in whole texels, keeps its scale as the camera turns and holds the whole view up to the
 * distance.
 */
#include "engine/render/ShadowVolume.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

using namespace engine;

namespace {

// Used both to build the volumes and to turn clip coordinates into texels, so the two must agree.
constexpr int kResolution = 1024;
// The direction in which the light travels, so the sun itself lies towards -kSun.
const glm::vec3 kSun = glm::normalize(glm::vec3(-0.3f, -0.8f, 0.5f));

// A 16:9 view from `eye`, turned by yaw and pitch (degrees, positive pitch looks down).
ShadowView ViewFrom(glm::vec3 eye, float yaw = 0.0f, float pitch = 0.0f) {
    // Pitch is applied first and yaw second, so yaw turns about the world's up axis and the view
    // never rolls.
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    ShadowView view;
    view.Eye = eye;
    view.Forward = turn * glm::vec3(0, 0, 1);
    view.Right = turn * glm::vec3(1, 0, 0);
    view.Up = turn * glm::vec3(0, 1, 0);
    view.Aspect = 16.0f / 9.0f;
    view.NearPlane = 0.1f;
    return view;
}

// Where a world point falls in the shadow map, in texels.
glm::vec3 TexelOf(const ShadowVolume& volume, glm::vec3 world) {
    // There is no division by w, because w stays 1 under a parallel projection. A clip x of -1
    // becomes texel 0, 0 becomes 512 and 1 becomes 1024, while z stays in clip units.
    const glm::vec4 clip = volume.ViewProjection() * glm::vec4(world, 1.0f);
    return {(clip.x * 0.5f + 0.5f) * kResolution, (clip.y * 0.5f + 0.5f) * kResolution, clip.z};
}

// Follows one fixed world point while the camera walks and turns. If its place in the map shifted
// by a fraction of a texel, shadow edges would be sampled differently from frame to frame and seem
// to crawl.
TEST(ShadowVolume, MovingTheCameraMovesTheMapInWholeTexelsSoEdgesDoNotSwim) {
    const glm::vec3 mark{3.0f, 0.0f, 9.0f};
    const ShadowVolume first(ViewFrom({0, 1.7f, 0}), kSun, 40.0f, kResolution);
    const glm::vec3 start = TexelOf(first, mark);
    bool moved = false;
    for (int step = 1; step <= 40; ++step) {
        // Steps far smaller than a texel (about 9 cm here) and not a divisor of it.
        const glm::vec3 eye{0.0137f * step, 1.7f, 0.0291f * step};
        // The camera also yaws half a degree per step, 20 degrees by the end, so turning must keep
        // to whole texels too.
        const ShadowVolume volume(ViewFrom(eye, 0.5f * step), kSun, 40.0f, kResolution);
        const glm::vec3 at = TexelOf(volume, mark);
        const glm::vec2 shift = glm::vec2(at) - glm::vec2(start);
        EXPECT_NEAR(shift.x, std::round(shift.x), 2e-3f) << "step " << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 2e-3f) << "step " << step;
        // Guards against an empty success: a map that never moved would give a shift of 0, which
        // is also a whole number.
        moved = moved || glm::length(shift) > 0.5f;
    }
    EXPECT_TRUE(moved);  // the map did follow the camera
}

// The size has to be the same for every direction, since a scale that changed with the view would
// undo the whole-texel steps.
TEST(ShadowVolume, TurningTheCameraKeepsTheTexelSizeAndTheViewWithinTheDistanceInTheMap) {
    const float texel = ShadowVolume(ViewFrom({0, 1.7f, 0}), kSun, 40.0f, kResolution).TexelSize();
    EXPECT_GT(texel, 0.0f);
    EXPECT_LT(texel, 0.12f);  // 1024 texels over the view's first 40 m
    // Ten yaws, from 0 to 333 degrees, with five pitches each.
    for (float yaw = 0.0f; yaw < 360.0f; yaw += 37.0f)
        for (float pitch : {-70.0f, -20.0f, 0.0f, 35.0f, 85.0f}) {
            const ShadowView view = ViewFrom({5, 1.7f, -2}, yaw, pitch);
            ShadowVolume volume(view, kSun, 40.0f, kResolution);
            EXPECT_FLOAT_EQ(volume.TexelSize(), texel) << yaw << " " << pitch;
            // Every corner of the view between the near plane and 40 m lands inside the map.
            const float tanHalf = std::tan(glm::radians(view.FieldOfView) * 0.5f);
            for (float depth : {view.NearPlane, 40.0f})
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) {
                        const glm::vec3 corner = view.Eye + view.Forward * depth +
                                                 view.Right * (sx * tanHalf * view.Aspect * depth) +
                                                 view.Up * (sy * tanHalf * depth);
                        const glm::vec4 clip = volume.ViewProjection() * glm::vec4(corner, 1.0f);
                        EXPECT_LE(std::abs(clip.x), 1.0f) << yaw << " " << pitch;
                        EXPECT_LE(std::abs(clip.y), 1.0f) << yaw << " " << pitch;
                        EXPECT_LE(std::abs(clip.z), 1.0f) << yaw << " " << pitch;
                    }
        }
}

// The light falls at 45 degrees, so a shadow moves 1 m forward for each metre it drops. The crate
// at height 12 and z = -3 therefore shades the ground near z = 9, in front of the eye, while the
// one at height 0.5 and z = -6 shades it near z = -5.5, still behind.
TEST(ShadowVolume, CastersAreWhatCanThrowShadowIntoTheViewWithinTheDistance) {
    // Looking along +Z from 1.7 m; the light comes down and forward, so shadows fall away from
    // the camera.
    const glm::vec3 light = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    struct Case {
        const char* What;
        glm::vec3 Center;
        glm::vec3 Size;
        bool Caught;
    };
    const Case cases[] = {
        {"a crate ahead", {0, 0.5f, 10}, glm::vec3(1), true},
        {"a crate up behind the camera whose shadow falls forward into view",
         {0, 12, -3},
         glm::vec3(1),
         true},
        {"a crate behind the camera whose shadow falls on the ground behind",
         {0, 0.5f, -6},
         glm::vec3(1),
         false},
        {"a crate beyond the distance, its shadow going farther", {0, 0.5f, 60}, glm::vec3(1), false},
        {"a crate far off to the side", {300, 0.5f, 10}, glm::vec3(1), false},
        {"a crate on the ground off to the side, whose shadow goes under the view's floor first",
         {40, 0.5f, 10},
         glm::vec3(1),
         false},
        {"a tall tower off to the side whose shadow reaches in", {12, 20, 10}, {1, 40, 1}, true},
        {"a wide ground under everything", {0, -0.5f, 0}, {200, 1, 200}, true},
    };
    for (const Case& c : cases) {
        // A new volume for each case keeps one caster from influencing the next.
        ShadowVolume volume(ViewFrom({0, 1.7f, 0}), light, 40.0f, kResolution);
        // Scale acts before translation, so Size stretches the box about its own origin and Center
        // then places it.
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), c.Center), c.Size);
        EXPECT_EQ(volume.Catch(Bounds({0, 0, 0}, {1, 1, 1}), model), c.Caught) << c.What;
    }
}

TEST(ShadowVolume, ACasterTowardsTheSunStillLandsInFrontOfTheMapsNearPlane) {
    ShadowVolume volume(ViewFrom({0, 1.7f, 0}), kSun, 40.0f, kResolution);
    // A tall tower 60 m towards the sun: its shadow reaches the view, its top is far up the light.
    const glm::vec3 tower = glm::vec3(0, 0, 12) - kSun * 60.0f;
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), tower), glm::vec3(2, 80, 2));
    // The matrix is read only after Catch has accepted the tower.
    ASSERT_TRUE(volume.Catch(Bounds({0, 0, 0}, {1, 1, 1}), model));
    // The ends of the tower in model space. Scaled by 80, they lie 40 m below and above its
    // centre, and both must stay strictly inside the depth range.
    for (float y : {-0.5f, 0.5f}) {
        const glm::vec4 clip = volume.ViewProjection() * model * glm::vec4(0, y, 0, 1);
        EXPECT_GT(clip.z, -1.0f);
        EXPECT_LT(clip.z, 1.0f);
    }
}

TEST(ShadowVolume, ADistanceThatEndsBeforeTheNearPlaneHoldsNothing) {
    // Both distances are shorter than the view's near plane of 0.1, so no part of the view is left
    // to shade.
    for (float distance : {0.0f, 0.05f}) {
        ShadowVolume volume(ViewFrom({0, 1.7f, 0}), kSun, distance, kResolution);
        EXPECT_TRUE(volume.IsEmpty());
        EXPECT_FALSE(volume.Catch(Bounds({0, 0, 0}, {1, 1, 1}), glm::translate(glm::mat4(1.0f), {0, 0, 5})));
    }
    // The same view with an ordinary distance, to show that the distance alone made the others
    // empty.
    EXPECT_FALSE(ShadowVolume(ViewFrom({0, 1.7f, 0}), kSun, 40.0f, kResolution).IsEmpty());
}

}  // namespace
