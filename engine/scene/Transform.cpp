/*
 * Derives world position, rotation and scale from stored local values by walking the parent chain,
 * and converts world values back into the parent's space before storing them. Nothing is cached,
 * so a change to a parent shows in its descendants' next read, and each read costs a step per
 * ancestor. Changes of parent go through SceneRuntime::Reparent, while sibling moves reorder the
 * parent's child list or the scene's root list directly.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

namespace engine {
namespace {

// Undoes a scale per axis: (4, 6, 5) over (2, 3, 0) gives (2, 2, 0).
glm::vec3 DivideScale(glm::vec3 v, glm::vec3 scale) {
    // A zero scale flattens that axis; the inverse keeps it at 0 rather than infinity.
    for (int i = 0; i < 3; ++i) v[i] = scale[i] != 0.0f ? v[i] / scale[i] : 0.0f;
    return v;
}

}  // namespace

namespace detail {
Transform* TransformOf(Object* object) {
    auto* o = dynamic_cast<GameObject*>(object);
    return o ? o->GetTransform() : nullptr;
}
ObjectId IdOfTransform(const Transform* transform) {
    return transform->GetGameObject() ? transform->GetGameObject()->Id() : ObjectId{};
}
}  // namespace detail

glm::vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(glm::quat world) {
    // World is parent times local, so local is the parent's inverse times world. Normalizing keeps
    // rounding errors from building up over repeated turns.
    _localRotation = Quat::Normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::mat4_cast(_localRotation);
    // Scaling the columns equals a scale matrix on the right: points are scaled, then rotated,
    // then moved, as in TransformPoint.
    for (int c = 0; c < 3; ++c) local[c] *= _localScale[c];
    local[3] = glm::vec4(_localPosition, 1.0f);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    const glm::vec3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

// Works from the root down: the parent's inverse first, then this object's move, rotation and
// scale come off. With no parent or rotation, position x = 1 and scale 2, world x = 5 gives 2.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const glm::vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    return DivideScale(glm::inverse(_localRotation) * (p - _localPosition), _localScale);
}

glm::vec3 Transform::TransformVector(glm::vec3 local) const {
    const glm::vec3 v = _localRotation * (_localScale * local);
    return _parent ? _parent->TransformVector(v) : v;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 world) const {
    const glm::vec3 v = _parent ? _parent->InverseTransformVector(world) : world;
    return DivideScale(glm::inverse(_localRotation) * v, _localScale);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    const glm::vec3 dir = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays unchanged.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::quat q = Quat::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the pivot: (3, 0, 0) turned 180 degrees about Y around (1, 0, 0)
    // lands at (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::Translate(glm::vec3 delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneRuntime::Reparent(_gameObject, parent ? parent->_gameObject : nullptr, worldPositionStays);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// An empty path gives this transform. The walk never backs up: for "a/b" only the first child
// named "a" is searched, even if a later "a" has a "b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : t->_children)
            if (child->_gameObject->Name() == name) {
                next = child;
                break;
            }
        t = next;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const GameObject* self = _gameObject;
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    if (!self->GetScene()) return -1;
    const std::vector<GameObject*>& roots = self->GetScene()->Roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), self) - roots.begin());
}

namespace {

template <class T>
void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the item is taken out: moving A to 1 in [A, B, C] gives [B,
    // A, C]. An index equal to the shortened size appends.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (Scene* scene = _gameObject->GetScene()) {
        MoveTo(scene->_roots, _gameObject, index);
    }
}

void Transform::SetAsLastSibling() {
    // Far past any real list; MoveTo clamps it to the end.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Walks a copy, because each SetParent call changes _children.
    const std::vector<Transform*> children = _children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine
