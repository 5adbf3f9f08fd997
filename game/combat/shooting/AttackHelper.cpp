/*
 * Computes the directions of bullets scattered in a cone. A salvo shares one random start offset,
 * which is turned in near-even steps round the centre line, while each bullet draws its own tilt
 * away from that line. The bullets are therefore spread evenly around the centre but at differing
 * distances from it.
 */
#include "game/combat/shooting/AttackHelper.h"

#include "engine/core/Random.h"
#include "engine/scene/Math.h"
#include "game/frame/utils/TransformExtensions.h"

#include <glm/glm.hpp>

#include <cmath>

namespace game {

namespace {

glm::vec2 UnitOrZero(glm::vec2 v) {
    const float length = glm::length(v);
    // A vector too short to divide by becomes zero, which later means no sideways tilt.
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

}  // namespace

glm::vec2 AttackHelper::InsideUnitCircle() {
    // Rejection keeps the draw uniform over the disc.
    for (;;) {
        const glm::vec2 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

std::vector<glm::vec3> AttackHelper::Get3DConeBulletDirections(glm::vec3 centerDirection, int bulletsCount,
                                                               float spreadAngle, bool ignoreFirst) {
    std::vector<glm::vec3> directions;
    if (ignoreFirst) {
        // The centre bullet counts towards the total and is returned exactly as passed in, not
        // normalized.
        directions.push_back(centerDirection);
        --bulletsCount;
    }
    const glm::vec2 start = UnitOrZero(InsideUnitCircle());
    for (int i = 0; i < bulletsCount; ++i) {
        // Whole degrees, multiplied before dividing so the rounding does not add up: 7 bullets
        // give 0, 51, 102, 154, 205, 257 and 308.
        const int azimuth = bulletsCount == 0 ? 0 : (i * 360) / bulletsCount;
        const float radians = glm::radians(static_cast<float>(azimuth));
        const float c = std::cos(radians), s = std::sin(radians);
        const glm::vec2 offset(start.x * c - start.y * s, start.x * s + start.y * c);
        directions.push_back(CalculateDirectionWithSpread(centerDirection, spreadAngle, offset));
    }
    return directions;
}

glm::vec3 AttackHelper::CalculateDirectionWithSpread(glm::vec3 centerDirection, float angle,
                                                     std::optional<glm::vec2> offset) {
    // The angle is in degrees and measured from the centre line, so 10 gives a cone up to 20
    // degrees wide.
    const float deflection = glm::radians(engine::Random::Range(0.0f, angle));
    const glm::vec2 v = offset ? *offset : UnitOrZero(InsideUnitCircle());
    // With a unit offset this has length 1: a tilt of 30 degrees along (1, 0) gives about (0.5, 0,
    // 0.87). A shorter offset leans less.
    const glm::vec3 local(std::sin(deflection) * v.x, std::sin(deflection) * v.y, std::cos(deflection));
    // The look frame exists for every direction, straight up and down included.
    glm::quat frame;
    TransformExtensions::TryGetLookRotation(centerDirection, false, frame);
    return engine::Vec3::Normalized(frame * local);
}

}  // namespace game
