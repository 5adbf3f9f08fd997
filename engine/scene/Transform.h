#pragma once
/// An object's place in space and in the hierarchy: local position, rotation and scale under an
/// optional parent, ordered children. World values are derived from the parent chain on demand.
#include "engine/scene/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return _gameObject; }

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 p) { _localPosition = p; }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat q) { _localRotation = Quat::Normalize(q); }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 s) { _localScale = s; }
    /// Degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const { return Quat::ToEuler(_localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) { _localRotation = Quat::Euler(degrees); }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// Product of the scales up the chain (exact without skew).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    glm::vec3 Right() const { return Rotation() * Vec3::Right(); }
    glm::vec3 Up() const { return Rotation() * Vec3::Up(); }
    /// Turns the object so that Forward() is `forward` (its up as close to world up as it can be).
    void SetForward(glm::vec3 forward) { SetRotation(Quat::LookRotation(forward)); }

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    /// Local point to world point (position, rotation and scale).
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    /// Directions only rotate; vectors also scale.
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }
    glm::vec3 TransformVector(glm::vec3 local) const;
    glm::vec3 InverseTransformVector(glm::vec3 world) const;

    /// Points Forward() at `target`, with Up() as close to `up` as it can be.
    void LookAt(glm::vec3 target, glm::vec3 up = Vec3::Up());
    void LookAt(const Transform& target, glm::vec3 up = Vec3::Up()) { LookAt(target.Position(), up); }
    /// Turns by Euler degrees (Z, X, Y) about the local axes (Self) or the world axes (World).
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    /// Turns about a world axis through a world point; moves and turns the object.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Moves by `delta` along the local axes (Self) or the world axes (World).
    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);

    Transform* Parent() const { return _parent; }
    /// Puts this under `parent` (null: a root of its scene), last among its siblings. Keeping the
    /// world position also keeps the world rotation and scale. Moves the subtree into the parent's
    /// scene and wakes or disables it when its active-in-hierarchy state changes. A parent inside
    /// this subtree, or mixing an inert tree with a live one, is refused with an error line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    size_t ChildCount() const { return _children.size(); }
    /// The i-th child; null when out of range.
    Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return _children; }
    /// The descendant at a path of child names ("a/b/c"), first match at each step; null if none.
    Transform* Find(std::string_view path) const;
    /// Index among the siblings (the scene's roots for a root); -1 for an inert root.
    int GetSiblingIndex() const;
    /// Clamped into range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform& other) const;
    /// Unparents every child (keeping world positions); they become roots of this object's scene.
    void DetachChildren();

private:
    friend class GameObject;
    friend class SceneRuntime;
    explicit Transform(GameObject* owner) : _gameObject(owner) {}

    GameObject* _gameObject;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
