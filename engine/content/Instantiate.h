#pragma once
/// Copies of object trees (templates or live objects): every object with its name, tag, layer,
/// active flag and local transform; every component of a registered type, its fields copied
/// through the type registry. References inside the copied tree that pointed into the source
/// tree point at the copies; references to anything else are kept. The copy is built inert and
/// then activated, so it wakes in hierarchy order with every reference already in place.
#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Source id -> copy, for every object and component of a cloned tree.
class CloneMap {
public:
    /// The copy of the source with this id, or null when it was not part of the tree.
    Object* Find(ObjectId source) const;
    std::size_t Size() const { return _entries.size(); }

    // Filled by the clone: Add every pair, then Seal once before looking up.
    void Add(ObjectId source, Object* copy) { _entries.emplace_back(source, copy); }
    void Seal();

private:
    std::vector<std::pair<ObjectId, Object*>> _entries;  // sorted by source slot once sealed
};

/// An inert copy of `original`'s tree (same name, never woken, in no scene). Components of
/// classes that are not registered are left out with one error line each. `map` (when given)
/// receives source id -> copy.
GameObject* CloneInert(const GameObject& original, CloneMap* map = nullptr);

/// A copy named "<name>(Clone)" at a world position and rotation, a root of the active scene
/// or a child of `parent` (which then decides its scene). Null, with one error line, when the
/// original is gone.
GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
/// A copy as a root of the active scene at the original's world position and rotation, or under
/// `parent`: with the original's local values, or keeping its world values when
/// `worldPositionStays`.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

/// As above for the object of a component; returns that component's copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, glm::vec3 position,
                                                        glm::quat rotation, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false);

namespace detail {
/// Places a clone as the public overloads describe and returns it; destroys it and returns null
/// when it cannot be placed.
GameObject* PlaceCopy(GameObject* copy, const GameObject& original, const glm::vec3* position,
                      const glm::quat* rotation, Transform* parent, bool worldPositionStays);
/// The copy of `component`'s object placed as above; `copyId` receives the component's copy.
GameObject* InstantiateOwner(const Component* component, ObjectId& copyId, const glm::vec3* position,
                             const glm::quat* rotation, Transform* parent, bool worldPositionStays);

template <class T>
T* InstantiateComponent(const T* original, const glm::vec3* position, const glm::quat* rotation,
                        Transform* parent, bool worldPositionStays) {
    ObjectId copyId;
    if (!InstantiateOwner(original, copyId, position, rotation, parent, worldPositionStays)) return nullptr;
    // Looked up again: an Awake of the copy may already have destroyed it.
    return dynamic_cast<T*>(ObjectTable::Instance().Get(copyId));
}
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, glm::vec3 position,
                                                        glm::quat rotation, Transform* parent) {
    return detail::InstantiateComponent(original, &position, &rotation, parent, false);
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent,
                                                        bool worldPositionStays) {
    return detail::InstantiateComponent(original, nullptr, nullptr, parent, worldPositionStays);
}

}  // namespace engine
