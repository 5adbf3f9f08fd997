#include "engine/render/ShadowVolume.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Casters further towards the sun than this behind the volume are not waited for: their depth
// would spread the map's precision thin.
constexpr float kMaxReach = 1000.0f;

glm::vec3 Unit(glm::vec3 v, glm::vec3 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

ShadowVolume::ShadowVolume(const ShadowView& view, glm::vec3 lightDirection, float distance, int resolution) {
    const float nearPlane = std::max(view.NearPlane, 1e-4f);
    const float farPlane = std::min(distance, view.FarPlane);
    _distance = farPlane;
    if (!(farPlane > nearPlane) || resolution < 1) return;
    _empty = false;

    // The smallest sphere round the slice of the view between the near plane and the distance:
    // its corners lie `spread` times their depth off the view's axis.
    const float tanHalf = std::tan(glm::radians(std::clamp(view.FieldOfView, 1e-3f, 179.0f)) * 0.5f);
    const float spread2 = tanHalf * tanHalf * (1.0f + view.Aspect * view.Aspect);
    float depth = 0.5f * (farPlane + nearPlane) * (1.0f + spread2);
    depth = std::min(depth, farPlane);
    const float toFar = std::sqrt((farPlane - depth) * (farPlane - depth) + farPlane * farPlane * spread2);
    const float toNear =
        std::sqrt((depth - nearPlane) * (depth - nearPlane) + nearPlane * nearPlane * spread2);
    // Rounded up to 1/16 m so that rounding in the camera's numbers never changes the texel size.
    _radius = std::ceil(std::max(toFar, toNear) * 16.0f) / 16.0f;
    _texel = 2.0f * _radius / static_cast<float>(resolution);

    // The six sides of the view within the distance, facing in.
    const glm::vec3 ahead = Unit(view.Forward, {0, 0, 1});
    const float halfHeight = std::atan(tanHalf), halfWidth = std::atan(tanHalf * view.Aspect);
    const auto plane = [&](glm::vec3 normal, glm::vec3 through) {
        return glm::vec4(normal, -glm::dot(normal, through));
    };
    _planes = {plane(ahead, view.Eye + ahead * nearPlane),
               plane(-ahead, view.Eye + ahead * farPlane),
               plane(view.Right * std::cos(halfWidth) + ahead * std::sin(halfWidth), view.Eye),
               plane(-view.Right * std::cos(halfWidth) + ahead * std::sin(halfWidth), view.Eye),
               plane(view.Up * std::cos(halfHeight) + ahead * std::sin(halfHeight), view.Eye),
               plane(-view.Up * std::cos(halfHeight) + ahead * std::sin(halfHeight), view.Eye)};

    const glm::vec3 forward = Unit(lightDirection, {0, -1, 0});
    _light = forward;
    const glm::vec3 upHint = std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Left-handed, as the game's space: right = up x forward.
    const glm::vec3 right = glm::normalize(glm::cross(upHint, forward));
    const glm::vec3 up = glm::cross(forward, right);
    _axes = glm::transpose(glm::mat3(right, up, forward));

    const glm::vec3 center = _axes * (view.Eye + ahead * depth);
    _center = {std::floor(center.x / _texel) * _texel, std::floor(center.y / _texel) * _texel, center.z};
    _nearDepth = _center.z - _radius;
}

bool ShadowVolume::Catch(const Bounds& local, const glm::mat4& model) {
    if (_empty) return false;
    const glm::vec3 center = glm::vec3(model * glm::vec4(local.Center, 1.0f));
    const glm::mat3 linear(model);
    // The world box round the object, then its reach along each of the light's axes.
    const glm::vec3 half = glm::abs(linear[0]) * local.Extents.x + glm::abs(linear[1]) * local.Extents.y +
                           glm::abs(linear[2]) * local.Extents.z;
    // Its shadow is the box swept along the light, from where it stands onwards. Against each side
    // the sweep is inside over one stretch of its length; it can reach the view only if those
    // stretches overlap (a box off to the side whose shadow would enter across that side has
    // gone under the view's floor long before).
    float enter = 0.0f, leave = std::numeric_limits<float>::max();
    for (const glm::vec4& p : _planes) {
        const glm::vec3 normal(p);
        const float inside = glm::dot(normal, center) + p.w + glm::dot(glm::abs(normal), half);
        const float rate = glm::dot(normal, _light);
        if (rate > 0.0f)
            enter = std::max(enter, -inside / rate);
        else if (rate < 0.0f)
            leave = std::min(leave, inside / -rate);
        else if (inside < 0.0f)
            return false;
        if (enter > leave) return false;
    }
    const glm::vec3 at = _axes * center;
    const glm::vec3 reach =
        glm::abs(_axes[0]) * half.x + glm::abs(_axes[1]) * half.y + glm::abs(_axes[2]) * half.z;
    // The map's square holds the sphere's outline; only what lies towards the sun from the
    // sphere's far side can shade it.
    if (std::abs(at.x - _center.x) > _radius + _texel + reach.x) return false;
    if (std::abs(at.y - _center.y) > _radius + _texel + reach.y) return false;
    if (at.z - reach.z > _center.z + _radius) return false;
    _nearDepth = std::max(std::min(_nearDepth, at.z - reach.z), _center.z - _radius - kMaxReach);
    return true;
}

glm::mat4 ShadowVolume::ViewProjection() const {
    glm::mat4 view(1.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) view[column][row] = _axes[column][row];
    // A little room in front so that a caster's nearest face is not cut by the near plane.
    const float nearDepth = _nearDepth - _texel;
    return glm::orthoLH_NO(_center.x - _radius, _center.x + _radius, _center.y - _radius, _center.y + _radius,
                           nearDepth, _center.z + _radius) *
           view;
}

}  // namespace engine
