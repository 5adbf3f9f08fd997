// The directions of one shot: the centre first, the rest on a ring at whole-degree azimuths from
// one random start, each deflected within the spread; also for a centre straight up or down.
#include "engine/core/Random.h"
#include "engine/scene/Math.h"
#include "game/combat/shooting/AttackHelper.h"
#include "game/frame/utils/TransformExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace game;

namespace {

// Azimuth (degrees, [0, 360)) and deflection (degrees) of `direction` in the frame that looks
// along `centre`.
struct Polar {
    // Measured from the frame's local x axis towards its y axis.
    float Azimuth;
    float Deflection;
};
// Undoing the look rotation brings the centre onto local +z, so the angle from z is the deflection
// and the angle in the xy plane is the azimuth. A local (0, -1, 0) gives atan2 = -90, wrapped to
// 270, with a deflection of 90.
Polar InFrame(glm::vec3 centre, glm::vec3 direction) {
    glm::quat frame;
    TransformExtensions::TryGetLookRotation(centre, false, frame);
    const glm::vec3 local = glm::inverse(frame) * direction;
    float azimuth = glm::degrees(std::atan2(local.y, local.x));
    if (azimuth < 0.0f) azimuth += 360.0f;
    // Rounding can push z slightly past 1 for a direction on the centre, and acos would then
    // return NaN.
    return {azimuth, glm::degrees(std::acos(std::clamp(local.z, -1.0f, 1.0f)))};
}

}  // namespace

TEST(ShotDirections, TheRingSitsAtWholeDegreeAzimuthsWithinTheSpread) {
    struct Case {
        int Count;
        std::vector<float> Azimuths;  // of the ring, from its first direction
    };
    // The centre takes one direction and the others share the circle, with fractions of a degree
    // dropped. A count of 8 leaves 7 on the ring, 360 / 7 = 51.43 apart, so the third sits at
    // 102.86, cut to 102.
    const Case cases[] = {
        {5, {0, 90, 180, 270}},
        {7, {0, 60, 120, 180, 240, 300}},
        {8, {0, 51, 102, 154, 205, 257, 308}},
        {2, {0}},
    };
    // Straight up and straight down are the awkward centres, being parallel to the usual up axis
    // of a look rotation.
    const glm::vec3 centres[] = {
        glm::normalize(glm::vec3(0.3f, 0.1f, 1.0f)), {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}};
    for (const Case& c : cases)
        for (glm::vec3 centre : centres) {
            SCOPED_TRACE(testing::Message() << c.Count << " projectiles along " << centre.x << ", "
                                            << centre.y << ", " << centre.z);
            engine::Random::Seed(static_cast<uint64_t>(c.Count) * 7919u);
            const auto directions = AttackHelper::Get3DConeBulletDirections(centre, c.Count, 10.0f, true);
            ASSERT_EQ(directions.size(), static_cast<size_t>(c.Count));
            EXPECT_EQ(directions[0], centre);
            // The ring starts at a random azimuth, so the others are measured from its first
            // direction. Each case has a count of at least 2, so index 1 exists.
            const float start = InFrame(centre, directions[1]).Azimuth;
            for (size_t i = 1; i < directions.size(); ++i) {
                EXPECT_NEAR(glm::length(directions[i]), 1.0f, 1e-5f);
                const Polar p = InFrame(centre, directions[i]);
                EXPECT_LE(p.Deflection, 10.0f + 1e-3f);
                // fmod keeps the sign of its first argument, hence the added 360: an azimuth of 10
                // with a start of 300 gives -290, then 70.
                const float azimuth = std::fmod(p.Azimuth - start + 360.0f, 360.0f);
                EXPECT_NEAR(azimuth, c.Azimuths[i - 1], 2e-2f) << "projectile " << i;
            }
        }
}

// With no centre the whole count divides the circle, so 4 directions lie 90 degrees apart instead
// of 120.
TEST(ShotDirections, WithoutTheCentreEveryDirectionIsOnTheRing) {
    engine::Random::Seed(5);
    const glm::vec3 centre(0, 0, 1);
    const auto directions = AttackHelper::Get3DConeBulletDirections(centre, 4, 20.0f, false);
    ASSERT_EQ(directions.size(), 4u);
    const float start = InFrame(centre, directions[0]).Azimuth;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fmod(InFrame(centre, directions[i]).Azimuth - start + 360.0f, 360.0f), 90.0f * i,
                    2e-2f);
    // The smallest counts: zero gives an empty list, and one with the centre gives the centre
    // alone, with no ring to divide.
    EXPECT_TRUE(AttackHelper::Get3DConeBulletDirections(centre, 0, 20.0f, false).empty());
    EXPECT_EQ(AttackHelper::Get3DConeBulletDirections(centre, 1, 20.0f, true),
              std::vector<glm::vec3>{centre});
}

// Deflections spread over the whole range from 0 to the angle; a spread of 0 is the centre.
TEST(ShotDirections, ADeflectionIsDrawnFromZeroToTheAngle) {
    engine::Random::Seed(99);
    const glm::vec3 centre = glm::normalize(glm::vec3(1, 2, 3));
    // Both start at the opposite extreme so that the first draw replaces them.
    float least = 90.0f, most = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const float deflection =
            InFrame(centre, AttackHelper::CalculateDirectionWithSpread(centre, 15.0f)).Deflection;
        least = std::min(least, deflection);
        most = std::max(most, deflection);
    }
    // With a fixed seed these 400 draws repeat exactly, so the bounds cannot fail by chance. They
    // would fail if each deflection sat at the full angle or kept near the centre.
    EXPECT_LT(least, 1.0f);
    EXPECT_GT(most, 14.0f);
    EXPECT_LE(most, 15.0f + 1e-3f);
    const glm::vec3 straight = AttackHelper::CalculateDirectionWithSpread(centre, 0.0f, glm::vec2(1, 0));
    EXPECT_NEAR(glm::distance(straight, centre), 0.0f, 1e-5f);
}

TEST(ShotDirections, TheSameSeedGivesTheSameShot) {
    engine::Random::Seed(42);
    const auto first = AttackHelper::Get3DConeBulletDirections({0, 0, 1}, 5, 10.0f, true);
    // The first call has advanced the generator, so it must be seeded again for the second to draw
    // the same numbers.
    engine::Random::Seed(42);
    EXPECT_EQ(AttackHelper::Get3DConeBulletDirections({0, 0, 1}, 5, 10.0f, true), first);
}
