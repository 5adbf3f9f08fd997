#include "engine/physics/PrimitiveColliders.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

// Zero and negative sizes are kept as given: the world clamps them with one warning when the
// collider joins it, so content keeps what it wrote.

void BoxCollider::SetSize(glm::vec3 size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.Type = ColliderShape::Kind::Box;
    s.Size = _size;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.Type = ColliderShape::Kind::Sphere;
    s.Radius = _radius;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == _height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '{}': direction {} is not 0, 1 or 2", Name(), axis);
        return;
    }
    if (axis == _direction) return;
    _direction = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.Type = ColliderShape::Kind::Capsule;
    s.Radius = _radius;
    s.Height = _height;
    s.Direction = _direction;
    return s;
}

}  // namespace engine
