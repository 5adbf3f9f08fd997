#pragma once
/// The primitive colliders: box, sphere and capsule. Sizes are in the object's local space and
/// can change at run time.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Full size along the local axes (default 1 × 1 × 1).
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size);
    ColliderShape Shape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("size", _size);
    }

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    /// Scaled by the largest axis of the object's scale.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", _radius);
    }

private:
    float _radius = 0.5f;
};

/// A capsule along one local axis. Height includes both caps; a height below twice the radius
/// makes it a sphere.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    /// 0 X, 1 Y (default), 2 Z; anything else is refused with an error line.
    int Direction() const { return _direction; }
    void SetDirection(int axis);
    ColliderShape Shape() const override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", _radius);
        v("height", _height);
        v("direction", _direction);
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
