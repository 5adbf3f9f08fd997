/*
 * Keeps a filter's member list and its entity-to-place map in step as entities join and leave.
 * Outside a pass changes apply at once; during one, leavers become holes and joiners wait, so
 * iterators' pointers into the list stay valid. The last Unlock calls ApplyDeferred to settle
 * both.
 */
#include "engine/ecs/EcsFilter.h"

#include "engine/ecs/EcsWorld.h"

#include <algorithm>
#include <functional>

namespace engine {

EcsFilter::EcsFilter(EcsWorld* world, std::vector<int> include, std::vector<int> exclude, int sparseSize,
                     int capacity)
    : _world(world), _include(std::move(include)), _exclude(std::move(exclude)) {
    const size_t words = static_cast<size_t>(world->_maskWords);
    _incMask.assign(words, 0);
    _excMask.assign(words, 0);
    // Component id 70 lands in word 1, bit 6.
    for (int id : _include) _incMask[id >> 6] |= uint64_t{1} << (id & 63);
    for (int id : _exclude) _excMask[id >> 6] |= uint64_t{1} << (id & 63);
    _entities.reserve(static_cast<size_t>(capacity));
    _sparse.assign(static_cast<size_t>(sparseSize), 0);
}

void EcsFilter::AddEntity(int entity) {
    if (_lockCount > 0) {
        _pending.push_back(entity);
        return;
    }
    _entities.push_back(entity);
    // The size after the push is the index plus one, leaving 0 free to mean "not a member".
    _sparse[entity] = static_cast<int>(_entities.size());
}

void EcsFilter::RemoveEntity(int entity) {
    const int index = _sparse[entity] - 1;
    if (index < 0) return;  // a pending joiner: re-checked when the passes end
    _sparse[entity] = 0;
    if (_lockCount > 0) {
        _entities[index] = -1;
        _holes.push_back(index);
        return;
    }
    const int last = static_cast<int>(_entities.size()) - 1;
    if (index != last) {
        const int moved = _entities[last];
        _entities[index] = moved;
        _sparse[moved] = index + 1;
    }
    _entities.pop_back();
}

void EcsFilter::ApplyDeferred() {
    if (!_holes.empty()) {
        // Highest place first, so the entity moved into a place is never itself a vacated place.
        std::sort(_holes.begin(), _holes.end(), std::greater<int>());
        for (int hole : _holes) {
            const int last = static_cast<int>(_entities.size()) - 1;
            // With members a, b, c, d and holes at 3 and 1, place 3 is simply popped, then c moves
            // into place 1, leaving a, c.
            if (hole != last) {
                const int moved = _entities[last];
                _entities[hole] = moved;
                _sparse[moved] = hole + 1;
            }
            _entities.pop_back();
        }
        _holes.clear();
    }
    if (!_pending.empty()) {
        for (int entity : _pending) {
            // An entity may be queued twice or have stopped matching since, so both are tested
            // now.
            if (_sparse[entity] == 0 && _world->MatchesNow(entity, *this)) {
                _entities.push_back(entity);
                _sparse[entity] = static_cast<int>(_entities.size());
            }
        }
        _pending.clear();
    }
}

void EcsFilter::Clear() {
    _entities.clear();
    _sparse.clear();
    _holes.clear();
    _pending.clear();
}

}  // namespace engine
