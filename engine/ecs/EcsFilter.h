#pragma once
/// The set of entities that have every included component and none of the excluded ones.
///
/// Order: entities appear in the order they joined; one that leaves is replaced in its place by the
/// filter's last entity. The same operations on two worlds always give the same order.
///
/// A pass (range-for) locks the filter; while any pass is running the membership list is frozen:
///  - an entity that leaves the filter (lost an included component, gained an excluded one, or was
///    deleted) is not visited later in this pass, nor in any enclosing or nested pass of this filter;
///  - an entity that joins (or leaves and re-joins) is not visited in this pass; it is added when
///    the last pass over the filter ends, after the places of the leavers are filled.
/// So every entity a pass yields is alive and matches the filter at the moment it is yielded.
/// Nested passes over the same filter are fine. GetEntitiesCount() counts the visible members.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ecs/EcsTypes.h"

namespace engine {

class EcsWorld;

class EcsFilter {
public:
    struct Sentinel {};

    /// Yields entity ids; holds a lock on the filter while it exists (copies hold their own).
    class Iterator {
    public:
        explicit Iterator(EcsFilter& filter) : _filter(&filter) {
            _filter->Lock();
            _current = _filter->_entities.data();
            _end = _current + _filter->_entities.size();
            while (_current < _end && *_current < 0) ++_current;
        }
        Iterator(const Iterator& other) : _filter(other._filter), _current(other._current), _end(other._end) {
            _filter->Lock();
        }
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { _filter->Unlock(); }

        int operator*() const { return *_current; }
        Iterator& operator++() {
            do {
                ++_current;
            } while (_current < _end && *_current < 0);
            return *this;
        }
        bool operator!=(Sentinel) const { return _current < _end; }
        bool operator==(Sentinel) const { return _current >= _end; }

    private:
        EcsFilter* _filter;
        const int* _current;  // the places stay put during a pass: joiners wait, leavers leave a -1
        const int* _end;
    };

    EcsFilter(const EcsFilter&) = delete;
    EcsFilter& operator=(const EcsFilter&) = delete;

    Iterator begin() { return Iterator(*this); }
    Sentinel end() const { return {}; }

    /// Visible members (those a pass starting now would yield).
    int GetEntitiesCount() const { return static_cast<int>(_entities.size() - _holes.size()); }
    /// True when the entity is a visible member.
    bool Contains(int entity) const {
        return static_cast<unsigned>(entity) < _sparse.size() && _sparse[entity] != 0;
    }
    bool IsLocked() const { return _lockCount > 0; }
    EcsWorld& GetWorld() const { return *_world; }
    /// Pool ids of the included and excluded component types, sorted.
    const std::vector<int>& GetIncluded() const { return _include; }
    const std::vector<int>& GetExcluded() const { return _exclude; }

private:
    friend class EcsWorld;

    EcsFilter(EcsWorld* world, std::vector<int> include, std::vector<int> exclude, int sparseSize,
              int capacity);

    void Lock() { ++_lockCount; }
    void Unlock() {
        if (--_lockCount == 0 && (!_holes.empty() || !_pending.empty())) ApplyDeferred();
    }
    void ApplyDeferred();
    bool Matches(const uint64_t* mask) const {
        for (size_t w = 0; w < _incMask.size(); ++w) {
            if ((mask[w] & _incMask[w]) != _incMask[w] || (mask[w] & _excMask[w]) != 0) return false;
        }
        return true;
    }
    void AddEntity(int entity);
    void RemoveEntity(int entity);
    void Resize(int sparseSize) { _sparse.resize(static_cast<size_t>(sparseSize), 0); }
    void Clear();

    EcsWorld* _world;
    std::vector<int> _include;
    std::vector<int> _exclude;
    std::vector<uint64_t> _incMask;
    std::vector<uint64_t> _excMask;
    EcsVector<int> _entities;   // members; -1 marks a place vacated during a pass
    EcsVector<int> _sparse;     // entity -> index in _entities + 1, 0 when not a visible member
    std::vector<int> _holes;    // places vacated during the current passes
    std::vector<int> _pending;  // entities that may have joined during the current passes
    int _lockCount = 0;
};

}  // namespace engine
