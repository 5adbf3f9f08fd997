#pragma once
/// An axis-aligned box in world space (centre and half size), as colliders report their extent.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f};  ///< half the size, never negative

    Bounds() = default;
    Bounds(glm::vec3 center, glm::vec3 size) : Center(center), Extents(glm::abs(size) * 0.5f) {}
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    glm::vec3 Min() const { return Center - Extents; }
    glm::vec3 Max() const { return Center + Extents; }
    glm::vec3 Size() const { return Extents * 2.0f; }

    /// Grows to hold the point or the other box.
    void Encapsulate(glm::vec3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    /// Grows every side by half of `amount`.
    void Expand(float amount) { Extents += glm::vec3(amount * 0.5f); }

    /// Inside or on the surface.
    bool Contains(glm::vec3 p) const { return glm::all(glm::lessThanEqual(glm::abs(p - Center), Extents)); }
    bool Intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(glm::abs(o.Center - Center), Extents + o.Extents));
    }
    /// The point of the box nearest to `p` (p itself when inside).
    glm::vec3 ClosestPoint(glm::vec3 p) const { return glm::clamp(p, Min(), Max()); }
    float SqrDistance(glm::vec3 p) const {
        const glm::vec3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
