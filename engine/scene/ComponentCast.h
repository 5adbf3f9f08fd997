#pragma once
/// A dynamic_cast for the walks that run every frame over many components: whether a concrete
/// class is a `T` is decided once per class (by dynamic_cast) and then read from a small table, so
/// the answer is always the cast's own while a frame pays only a look-up.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <typeinfo>
#include <type_traits>
#include <unordered_map>

namespace engine {

/// `c` as a `T` when it is one, else null (also for null); `T` must derive from Component without
/// virtual inheritance.
template <class T>
T* ComponentAs(Component* c) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentAs casts between component classes");
    if (!c) return nullptr;
    // Per thread, so no walk waits on another; a class seen by two copies of its type record
    // (shared libraries) simply gets two entries with the same answer.
    thread_local std::unordered_map<const std::type_info*, bool> isT;
    // Walks meet runs of one class: the last answer is kept at hand.
    thread_local const std::type_info* lastType = nullptr;
    thread_local bool lastIsT = false;
    const std::type_info* type = &typeid(*c);
    if (type != lastType) {
        auto it = isT.find(type);
        if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        lastType = type;
        lastIsT = it->second;
    }
    return lastIsT ? static_cast<T*>(c) : nullptr;
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

/// The object's first component that is a `T`, as GetComponent finds it.
template <class T>
T* FirstComponentAs(const GameObject& object) {
    for (Component* c : object.Components())
        if (T* t = ComponentAs<T>(c)) return t;
    return nullptr;
}

}  // namespace engine
