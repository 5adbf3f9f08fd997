#pragma once
/// Weak, generation-checked handles to scene objects, transforms and components. A handle never
/// keeps its target alive and reads as empty once the target is destroyed; raw pointers from
/// getters are only valid until the frame's deferred destroys (or a DestroyImmediate) run.
#include "engine/scene/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

class Transform;

namespace detail {
Transform* TransformOf(Object* object);
ObjectId IdOfTransform(const Transform* transform);
}  // namespace detail

template <class T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(const T* target) : _id(IdOf(target)) {}
    /// A handle to a base class or interface of U.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    ObjRef(const ObjRef<U>& other) : ObjRef(other.Get()) {}

    /// The target, or nullptr once it is destroyed.
    T* Get() const {
        Object* object = ObjectTable::Instance().Get(_id);
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, Transform>) {
            return detail::TransformOf(object);
        } else if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    friend bool operator==(const ObjRef& a, const ObjRef& b) { return a._id == b._id; }

private:
    static ObjectId IdOf(const T* target) {
        if (!target) return {};
        if constexpr (std::is_same_v<T, Transform>) {
            return detail::IdOfTransform(target);
        } else if constexpr (std::is_base_of_v<Object, T>) {
            return target->Id();
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            return object ? object->Id() : ObjectId{};
        }
    }

    ObjectId _id;
};

/// ObjRef fields are custom leaves of the type registry (engine/reflect): the content layer reads
/// and writes them ({"$obj": "id"}, see engine/content/ObjRefCodec.h) and remaps them in copies.
template <class T>
ObjRef<T>* EngineCustomLeaf(ObjRef<T>*);

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(engine::ObjectId id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.Generation) << 32) | id.Index);
    }
};

template <class T>
struct std::hash<engine::ObjRef<T>> {
    size_t operator()(const engine::ObjRef<T>& ref) const noexcept {
        return std::hash<engine::ObjectId>{}(ref.Id());
    }
};
