/*
 * Converts vectors, quaternions and rigid poses between glm and Bullet, and tests values for NaN
 * and infinity. Pose lets frames be combined and inverted in glm types, becoming a btTransform
 * only where Bullet needs one.
 */
#pragma once
// glm <-> Bullet conversions. Engine-internal: only physics sources include Bullet.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine::detail {

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    // glm's constructor takes w first and Bullet's takes it last; a mix-up would compile and give
    // a wrong rotation.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(float f) {
    return std::isfinite(f);
}
inline bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btVector3& v) {
    return Finite(ToGlm(v));
}

/// A rigid pose (rotation then translation), the frame a shape or body sits in.
struct Pose {
    glm::vec3 P{0.0f};
    glm::quat Q{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 Apply(glm::vec3 local) const { return P + Q * local; }
    glm::vec3 InverseApply(glm::vec3 world) const { return glm::inverse(Q) * (world - P); }
    // The right-hand pose applies first: (a * b).Apply(x) equals a.Apply(b.Apply(x)).
    Pose operator*(const Pose& local) const { return {P + Q * local.P, Q * local.Q}; }
    Pose Inverse() const {
        const glm::quat inv = glm::inverse(Q);
        // The offset must be turned back too: for P (1, 0, 0) and a 90 degree turn about +Y, the
        // inverse offset is (0, 0, -1).
        return {inv * -P, inv};
    }
    // The qualifier is needed because this member hides the free functions of the same name.
    btTransform ToBt() const { return detail::ToBt(P, Q); }
    static Pose From(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
};

}  // namespace engine::detail
