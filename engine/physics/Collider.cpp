/*
 * Carries a collider's changes to the physics world and answers shape queries about it. Setters
 * store a changed value and report it through ShapeChanged; enabling, disabling and destroying
 * add, remove and forget the collider there. The queries need no record: they take cached geometry
 * when it is current, else build it from Shape(), and place it at the pose the world gives.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Cached geometry serves only while its shape is clean and it was built for exactly this scale, so
// queries already see a shape change that still waits for its rebuild.
detail::ShapeGeom GeomNow(const Collider& c, const detail::ColliderRecord* r) {
    const glm::vec3 scale = c.GetTransform()->LossyScale();
    if (r && !r->ShapeDirty && r->SyncScale == scale) return r->Geom;
    bool clamped = false;
    return detail::BuildGeom(c.Shape(), scale, false, clamped);
}

}  // namespace

Collider::~Collider() {
    if (_record && detail::WorldImpl::Get().RecordOf(*this)) detail::WorldImpl::Get().RemoveCollider(*this);
}

void Collider::SetCenter(glm::vec3 center) {
    // Tested before the equality check, as NaN differs from everything and would be stored.
    if (!detail::Finite(center)) {
        Log::Warning("{} on '{}': centre is not finite; it stays as it was", TypeName(), Name());
        return;
    }
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    if (material == _material) return;
    _material = material;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    const detail::ColliderRecord* r = _record ? detail::WorldImpl::Get().RecordOf(*this) : nullptr;
    return r && r->Body ? r->Body->Owner : nullptr;
}

bool Collider::IsInWorld() const {
    return _record && detail::WorldImpl::Get().RecordOf(*this);
}

Bounds Collider::GetBounds() const {
    const detail::ColliderRecord* r = _record ? detail::WorldImpl::Get().RecordOf(*this) : nullptr;
    return detail::WorldBounds(GeomNow(*this, r), detail::WorldImpl::Get().ColliderPose(*this));
}

glm::vec3 Collider::ClosestPoint(glm::vec3 position) const {
    const detail::ColliderRecord* r = _record ? detail::WorldImpl::Get().RecordOf(*this) : nullptr;
    const detail::Pose pose = detail::WorldImpl::Get().ColliderPose(*this);
    // Into the collider's frame and back; the scale is already in the geometry.
    return pose.Apply(detail::ClosestLocal(GeomNow(*this, r), pose.InverseApply(position)));
}

bool Collider::Contains(glm::vec3 point) const {
    const detail::ColliderRecord* r = _record ? detail::WorldImpl::Get().RecordOf(*this) : nullptr;
    const detail::Pose pose = detail::WorldImpl::Get().ColliderPose(*this);
    return detail::ContainsLocal(GeomNow(*this, r), pose.InverseApply(point), 1e-4f);
}

bool Collider::Contains(glm::vec3 point, float tolerance) const {
    if (Shape().Type == ColliderShape::Kind::TriangleMesh) return false;
    // An inside point is its own nearest point, at distance 0. For a sphere of world radius 0.5, a
    // point 0.6 from the centre is 0.1 away: in at tolerance 0.2, out at 0.05.
    return glm::distance(ClosestPoint(point), point) <= tolerance;
}

void Collider::OnEnable() {
    detail::WorldImpl::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    detail::WorldImpl::Get().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    detail::WorldImpl::Get().ForgetCollider(Id());
}

void Collider::ShapeChanged() {
    // With no live record there is nothing to notify.
    if (_record && detail::WorldImpl::Get().RecordOf(*this)) detail::WorldImpl::Get().ColliderChanged(*this);
}

}  // namespace engine
