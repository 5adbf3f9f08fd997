#pragma once
/// Vector and rotation helpers in the game's space: +X right, +Y up, +Z forward; Euler angles in
/// degrees applied Z, then X, then Y (q = Y * X * Z); positive pitch looks down, positive yaw turns
/// +Z toward +X. The types are glm's; these are the operations game code expects by name.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Vec3 {
    static constexpr glm::vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr glm::vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr glm::vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr glm::vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr glm::vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    static float Magnitude(glm::vec3 v) { return glm::length(v); }
    static float SqrMagnitude(glm::vec3 v) { return glm::dot(v, v); }
    static float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }
    static float Dot(glm::vec3 a, glm::vec3 b) { return glm::dot(a, b); }
    static glm::vec3 Cross(glm::vec3 a, glm::vec3 b) { return glm::cross(a, b); }
    /// Unit vector of `v`, or zero for a (near) zero vector instead of NaNs.
    static glm::vec3 Normalized(glm::vec3 v);
    /// Interpolation with t clamped to [0, 1].
    static glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
    static glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }
    static glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
    static glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength);
    /// Unsigned angle in degrees, 0 for a zero vector.
    static float Angle(glm::vec3 from, glm::vec3 to);
    /// Angle in degrees around `axis`, positive when from→to turns the right-handed way about it.
    static float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
    static glm::vec3 Project(glm::vec3 v, glm::vec3 onNormal);
    static glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal);
    static glm::vec3 Reflect(glm::vec3 v, glm::vec3 normal) {
        return v - 2.0f * glm::dot(v, normal) * normal;
    }
    static glm::vec3 Scale(glm::vec3 a, glm::vec3 b) { return a * b; }
};

struct Quat {
    static glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    /// Rotation by Euler angles in degrees: Z first, then X, then Y.
    static glm::quat Euler(float x, float y, float z);
    static glm::quat Euler(glm::vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) rotates like q.
    static glm::vec3 ToEuler(glm::quat q);
    /// Rotation of `degrees` about `axis` (right-handed; the axis need not be unit length).
    static glm::quat AngleAxis(float degrees, glm::vec3 axis);
    /// Rotation whose +Z is `forward` and whose +Y is as close to `up` as it can be. A zero
    /// forward gives the identity; a forward along `up` picks another up.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = Vec3::Up());
    /// Rotation that turns direction `from` onto direction `to`.
    static glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
    static glm::quat Inverse(glm::quat q) { return glm::inverse(q); }
    /// Angle in degrees between two rotations.
    static float Angle(glm::quat a, glm::quat b);
    static glm::quat Slerp(glm::quat a, glm::quat b, float t);
    /// Normalised linear blend along the shorter way; `t` is clamped to [0, 1].
    static glm::quat Lerp(glm::quat a, glm::quat b, float t);
    static glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
    static glm::quat Normalize(glm::quat q);
};

}  // namespace engine
