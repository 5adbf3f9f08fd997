#include "game/frame/utils/TransformExtensions.h"

namespace game {

bool TransformExtensions::TryGetLookRotation(glm::vec3 direction, bool freeseY, glm::quat& rotation) {
    if (freeseY) direction.y = 0.0f;
    if (glm::dot(direction, direction) < 1e-10f) {
        rotation = engine::Quat::Identity();
        return false;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up = engine::Vec3::Up();
    const glm::vec3 side = glm::cross(up, forward);
    if (glm::dot(side, side) < 1e-10f) {
        // Straight up or down: world up gives no side axis. Keep the object's top toward world
        // forward when looking down (and away from it when looking up), as a pitch from identity.
        up = forward.y > 0.0f ? -engine::Vec3::Forward() : engine::Vec3::Forward();
    }
    rotation = engine::Quat::LookRotation(forward, up);
    return true;
}

bool TransformExtensions::TryGetTargetRotation(const engine::Transform& transform, glm::vec3 point,
                                               glm::quat& rotation) {
    glm::vec3 direction = point - transform.Position();
    direction = glm::length(direction) > 1e-5f ? glm::normalize(direction) : glm::vec3(0.0f);
    return TryGetLookRotation(direction, true, rotation);
}

void TransformExtensions::FaceToPoint(engine::Transform& transform, glm::vec3 point) {
    glm::quat rotation;
    if (TryGetTargetRotation(transform, point, rotation)) transform.SetRotation(rotation);
}

}  // namespace game
