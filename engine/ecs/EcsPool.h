#pragma once
/// Component storage of one type in one world: dense component array plus a sparse entity→index map.
/// A component reference stays valid until the next Add or Del on the same pool.
#include "engine/ecs/EcsTypes.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Bookkeeping the world does after a pool's storage changed (masks, filters, auto-deletion).
void WorldOnComponentAdded(EcsWorld& world, int entity, int poolId);
void WorldOnComponentRemoved(EcsWorld& world, int entity, int poolId);
[[noreturn]] void ThrowPoolMisuse(const EcsWorld& world, const char* mangledType, const char* action,
                                  int entity, bool alreadyHas);
}  // namespace detail

/// Type-erased side of a pool, used by the world and by whole-pool steps.
class IEcsPool {
public:
    virtual ~IEcsPool() = default;
    IEcsPool(const IEcsPool&) = delete;
    IEcsPool& operator=(const IEcsPool&) = delete;

    bool Has(int entity) const {
        if (static_cast<uint32_t>(entity) >= _sparseSize) Fail(entity, "Has", false);
        return _sparse[entity] != kAbsent;
    }
    /// Removes the entity's component; a no-op when it has none. Its last component deletes the entity.
    void Del(int entity) {
        if (static_cast<uint32_t>(entity) >= _sparseSize) Fail(entity, "Del", false);
        if (_sparse[entity] == kAbsent) return;
        RemoveStorage(entity);
        detail::WorldOnComponentRemoved(*_world, entity, _id);
    }
    /// Removes this component from every entity that has it (walks the pool, not the world).
    void DelAll() {
        while (!_denseEntities.empty()) Del(_denseEntities.back());
    }
    size_t Count() const { return _denseEntities.size(); }
    /// Entities that have the component, in storage order.
    const EcsVector<int>& GetRawEntities() const { return _denseEntities; }
    EcsWorld& GetWorld() const { return *_world; }
    int GetId() const { return _id; }
    /// Readable name of the component type (for messages).
    std::string GetTypeName() const { return detail::EcsDemangle(_type->name()); }
    /// The component type, for readers that look it up elsewhere (the type registry).
    const std::type_info& GetComponentType() const { return *_type; }
    /// True for an empty struct: a tag, with no fields and no storage.
    virtual bool IsTag() const = 0;
    /// The entity's component for type-erased readers (tags give one shared empty value); throws,
    /// as Get does, when the entity has none.
    virtual const void* GetRaw(int entity) const = 0;

protected:
    IEcsPool(EcsWorld* world, const EcsVector<detail::EcsEntityData>* entities, int id, int sparseSize,
             const std::type_info& type)
        : _world(world),
          _entities(entities),
          _id(id),
          _type(&type),
          _sparse(static_cast<size_t>(sparseSize), kAbsent),
          _sparseSize(static_cast<uint32_t>(sparseSize)) {}

    [[noreturn]] void Fail(int entity, const char* action, bool alreadyHas) const {
        detail::ThrowPoolMisuse(*_world, _type->name(), action, entity, alreadyHas);
    }
    void CheckCanAdd(int entity) const {
        const auto& entities = *_entities;
        if (static_cast<unsigned>(entity) >= entities.size() || entities[entity].Gen <= 0)
            Fail(entity, "Add", false);
        if (_sparse[entity] != kAbsent) Fail(entity, "Add", true);
    }
    // Removes the component from storage only; the world does the rest.
    virtual void RemoveStorage(int entity) = 0;

    EcsWorld* _world;
    const EcsVector<detail::EcsEntityData>* _entities;
    int _id;
    const std::type_info* _type;
    static constexpr uint32_t kAbsent = ~uint32_t{0};
    EcsVector<uint32_t> _sparse;  // entity -> dense index, kAbsent when the entity has no component
    uint32_t _sparseSize;         // == _sparse.size(), kept apart so the hot checks read one field
    EcsVector<int> _denseEntities;

private:
    friend class EcsWorld;
    void Resize(int sparseSize) {
        _sparse.resize(static_cast<size_t>(sparseSize), kAbsent);
        _sparseSize = static_cast<uint32_t>(sparseSize);
    }
    void RemoveRaw(int entity) { RemoveStorage(entity); }
    virtual void ClearAll() = 0;
};

/// Components of type T. Plain structs; empty structs are tags and take no storage.
template <class T>
class EcsPool final : public IEcsPool {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T> && !std::is_volatile_v<T>,
                  "components are plain, unqualified types");

public:
    /// Adds a value-initialised component; adding one the entity already has throws.
    T& Add(int entity) {
        CheckCanAdd(entity);
        const uint32_t index = static_cast<uint32_t>(_denseEntities.size());
        _denseEntities.push_back(entity);
        if constexpr (!std::is_empty_v<T>) _dense.emplace_back();
        _sparse[entity] = index;
        detail::WorldOnComponentAdded(*_world, entity, _id);
        if constexpr (std::is_empty_v<T>) {
            return _tag;
        } else {
            return _dense[index];
        }
    }
    /// Removes the entity's component; a no-op when it has none. Its last component deletes the entity.
    void Del(int entity) {
        if (static_cast<uint32_t>(entity) >= _sparseSize) Fail(entity, "Del", false);
        if (_sparse[entity] == kAbsent) return;
        EcsPool::RemoveStorage(entity);  // direct call: the type is known here
        detail::WorldOnComponentRemoved(*_world, entity, _id);
    }
    /// The entity's component; throws (naming T) when it has none or is not alive.
    T& Get(int entity) {
        if constexpr (!std::is_empty_v<T>) {
            // Passes mostly ask for the entities in storage order (a filter's members join and
            // leave in step with the pool's), so the place after the last one found is tried
            // first: read in order, it spares the entity's scattered sparse entry.
            const uint32_t next = _next;
            if (next < _denseEntities.size() && _denseEntities[next] == entity) [[likely]] {
                _next = next + 1;
                return _dense[next];
            }
        }
        if (static_cast<uint32_t>(entity) < _sparseSize) {
            const uint32_t index = _sparse[entity];
            if (index != kAbsent) {
                if constexpr (std::is_empty_v<T>) {
                    return _tag;
                } else {
                    _next = index + 1;
                    return _dense[index];
                }
            }
        }
        Fail(entity, "Get", false);
    }

    EcsPool(EcsWorld* world, const EcsVector<detail::EcsEntityData>* entities, int id, int sparseSize,
            int denseCapacity)
        : IEcsPool(world, entities, id, sparseSize, typeid(T)) {
        _denseEntities.reserve(static_cast<size_t>(denseCapacity));
        if constexpr (!std::is_empty_v<T>) _dense.reserve(static_cast<size_t>(denseCapacity));
    }

    bool IsTag() const override { return std::is_empty_v<T>; }
    const void* GetRaw(int entity) const override {
        if (static_cast<uint32_t>(entity) < _sparseSize && _sparse[entity] != kAbsent) {
            if constexpr (std::is_empty_v<T>) {
                return &_tag;
            } else {
                return &_dense[_sparse[entity]];
            }
        }
        Fail(entity, "Get", false);
    }

private:
    void RemoveStorage(int entity) override {
        const uint32_t index = _sparse[entity];
        const uint32_t last = static_cast<uint32_t>(_denseEntities.size()) - 1;
        if (index != last) {
            const int moved = _denseEntities[last];
            _denseEntities[index] = moved;
            _sparse[moved] = index;
            if constexpr (!std::is_empty_v<T>) _dense[index] = std::move(_dense[last]);
        }
        _denseEntities.pop_back();
        if constexpr (!std::is_empty_v<T>) _dense.pop_back();
        _sparse[entity] = kAbsent;
    }
    void ClearAll() override {
        _denseEntities.clear();
        _sparse.clear();
        _sparseSize = 0;
        if constexpr (!std::is_empty_v<T>) _dense.clear();
    }

    struct Empty {};
    EcsVector<std::conditional_t<std::is_empty_v<T>, Empty, T>> _dense;
    uint32_t _next = 0;  // the dense place after the one Get found last; only a guess, always checked
    [[no_unique_address]] std::conditional_t<std::is_empty_v<T>, T, Empty> _tag{};
};

}  // namespace engine
