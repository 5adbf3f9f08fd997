/*
 * Implements the vector and rotation helpers on top of glm, with angles in degrees outside and
 * radians inside. Degenerate input gets a defined answer instead of a NaN: Vec3::Normalized turns
 * near-zero vectors into exact zero, and the rotation builders compare against that zero to fall
 * back to the identity. Cosines and sines are clamped before acos and asin, because rounding can
 * push them just past 1.
 */
#include "engine/scene/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// Maps an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

glm::vec3 Vec3::Normalized(glm::vec3 v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : glm::vec3(0.0f);
}

glm::vec3 Vec3::Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

glm::vec3 Vec3::MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float dist = glm::length(delta);
    // Returning the target itself avoids overshoot and rounding drift. The second test matters for
    // a negative maxDistance, where a zero distance would otherwise be divided by.
    if (dist <= maxDistance || dist < kEpsilon) return target;
    return current + delta / dist * maxDistance;
}

glm::vec3 Vec3::ClampMagnitude(glm::vec3 v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

float Vec3::Angle(glm::vec3 from, glm::vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float Vec3::SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float angle = Angle(from, to);
    // The axis decides only the sign; the size stays the full angle between the vectors. From +X
    // to +Y is 90 about +Z and -90 about -Z.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Vec3::Project(glm::vec3 v, glm::vec3 onNormal) {
    const float sq = glm::dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be unit: (3,4,0) onto (2,0,0) gives
    // 6/4 = 1.5, so (3,0,0).
    return sq < kEpsilon * kEpsilon ? glm::vec3(0.0f) : onNormal * (glm::dot(v, onNormal) / sq);
}

glm::vec3 Vec3::ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal) {
    return v - Project(v, planeNormal);
}

glm::quat Quat::Euler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Quat::ToEuler(glm::quat q) {
    // With M = Ry * Rx * Rz: M12 = -sin x, M02/M22 = tan y, M10/M11 = tan z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm matrices are indexed column first, so this swaps the order to match the formulas.
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat Quat::AngleAxis(float degrees, glm::vec3 axis) {
    const glm::vec3 n = Vec3::Normalized(axis);
    if (n == glm::vec3(0.0f)) return Identity();
    return glm::angleAxis(glm::radians(degrees), n);
}

glm::quat Quat::LookRotation(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 f = Vec3::Normalized(forward);
    if (f == glm::vec3(0.0f)) return Identity();
    glm::vec3 r = glm::cross(up, f);
    // A zero `up` also lands here, since its cross product is zero too.
    if (glm::dot(r, r) < 1e-10f) {
        // Forward is along up: any perpendicular up will do; prefer the world's Z, then X.
        const glm::vec3 alt = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Quat::FromToRotation(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 a = Vec3::Normalized(from);
    const glm::vec3 b = Vec3::Normalized(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return Identity();
    const float d = glm::dot(a, b);
    // For opposite directions both 1 + d and the cross product vanish, so a half turn about some
    // perpendicular axis is built instead. The second axis choice covers `a` lying along X.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, cross) yields the half-angle quaternion without trigonometry: at 90
    // degrees w is 1/√2, the cosine of 45.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

float Quat::Angle(glm::quat a, glm::quat b) {
    // The absolute value treats q and -q as equal. The acos gives half the angle, hence the
    // doubling; rotations closer than about 0.16 degrees read as 0.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

glm::quat Quat::Slerp(glm::quat a, glm::quat b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

glm::quat Quat::Lerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation: blend towards the one on a's side.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return Normalize(a * (1.0f - t) + b * t);
}

glm::quat Quat::RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 by Slerp
    // and leaves `from` in place.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Quat::Normalize(glm::quat q) {
    const float len = glm::length(q);
    return len > kEpsilon ? q / len : Identity();
}

}  // namespace engine
