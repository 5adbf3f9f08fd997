#pragma once
/// The directions of one shot: the centre and the extra projectiles spread evenly around it, each
/// deflected by a random angle. Random values come from the engine's seedable source.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace game {

class AttackHelper {
public:
    /// `bulletsCount` unit directions. With `ignoreFirst` the first is the centre itself and the
    /// rest sit on a ring at whole-degree azimuths (i × 360) / n from one random start.
    static std::vector<glm::vec3> Get3DConeBulletDirections(glm::vec3 centerDirection, int bulletsCount,
                                                            float spreadAngle, bool ignoreFirst);
    /// The centre deflected by a random angle from 0 to `angle` degrees towards `offset` (a 2D
    /// direction in the frame that looks along the centre; a random one when none is given).
    static glm::vec3 CalculateDirectionWithSpread(glm::vec3 centerDirection, float angle,
                                                  std::optional<glm::vec2> offset = std::nullopt);
    /// A uniform point inside the unit circle.
    static glm::vec2 InsideUnitCircle();
};

}  // namespace game
