#pragma once
/// Turning transforms toward directions and points without ever producing an invalid rotation.
#include "engine/scene/Transform.h"

namespace game {

class TransformExtensions {
public:
    /// Look rotation along `direction` (its vertical part dropped with `freeseY`) with world up;
    /// false and the identity when the direction is (nearly) zero. A vertical direction takes a
    /// horizontal up hint, so the result is a plain pitch of 90 degrees, never NaN.
    static bool TryGetLookRotation(glm::vec3 direction, bool freeseY, glm::quat& rotation);
    /// TryGetLookRotation toward `point` from the transform's position, on the horizontal plane.
    static bool TryGetTargetRotation(const engine::Transform& transform, glm::vec3 point,
                                     glm::quat& rotation);
    /// Turns the transform (world rotation) toward `point` on the horizontal plane; leaves it when
    /// the point is straight above or below it.
    static void FaceToPoint(engine::Transform& transform, glm::vec3 point);
};

/// Distance tests of the AI.
class AIUtils {
public:
    /// Squared distance at most radius squared.
    static bool IsNear(glm::vec3 first, glm::vec3 second, float radius) {
        const glm::vec3 d = first - second;
        return glm::dot(d, d) <= radius * radius;
    }
};

}  // namespace game
