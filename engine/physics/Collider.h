#pragma once
/// Base of the collision shapes. A collider joins the physics world while it is enabled on an
/// active object: it becomes part of the nearest enabled Rigidbody on its object or above it (one
/// compound per body), or a static collider when there is none. A trigger collider is a volume of
/// its own that reports overlaps instead of blocking. Its geometry follows the object's transform
/// and lossy scale; a zero or negative size is clamped with one warning naming the object.
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

namespace detail {
struct ColliderRecord;
class WorldImpl;
}  // namespace detail

struct CollisionMesh;

/// A collider's geometry in its own unscaled local frame, centred on the collider's Center.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind Type = Kind::Box;
    glm::vec3 Size{1.0f};  ///< box
    float Radius = 0.5f;   ///< sphere, capsule
    float Height = 2.0f;   ///< capsule, caps included
    int Direction = 1;     ///< capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const CollisionMesh> Mesh;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// Offset of the shape from the object's pivot, in the object's local (scaled) space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicMaterial& material);

    /// The body this collider moves with; null for a static collider or one not in the world.
    Rigidbody* AttachedRigidbody() const;
    /// True while it is in the physics world (enabled on an active object).
    bool IsInWorld() const;

    /// World-space box around the collider, from its object's transform now (on an interpolated
    /// body, from the body's physics pose rather than the drawn one); works on the colliders of
    /// inert templates too. ClosestPoint and Contains place the collider the same way.
    Bounds GetBounds() const;
    /// The point of the collider nearest to `position`: `position` itself when inside. A triangle
    /// mesh has no inside: its nearest surface point.
    glm::vec3 ClosestPoint(glm::vec3 position) const;
    glm::vec3 ClosestPointOnBounds(glm::vec3 position) const { return GetBounds().ClosestPoint(position); }
    /// Inside or on the surface (within 1e-4); always false for a triangle mesh.
    bool Contains(glm::vec3 point) const;
    /// Inside, or outside by at most `tolerance` (world units, measured to the nearest point of
    /// the collider); always false for a triangle mesh.
    bool Contains(glm::vec3 point, float tolerance) const;

    /// The geometry, before the object's scale.
    virtual ColliderShape Shape() const = 0;

    template <class V>
    void Visit(V& v) {
        v("center", _center);
        v("isTrigger", _isTrigger);
        v("material", _material);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Subclasses call this when their geometry changed; the world rebuilds the shape before the
    /// next step or query.
    void ShapeChanged();

private:
    friend class detail::WorldImpl;

    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    PhysicMaterial _material;
    detail::ColliderRecord* _record = nullptr;  // valid while _epoch is the world's
    uint64_t _epoch = 0;
};

}  // namespace engine
