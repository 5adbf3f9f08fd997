/*
 * Keeps entity slots, component bit masks, pools and filters in step. Each slot has a generation
 * and a mask with one bit per pool id. When a component is added or removed, OnAdded or OnRemoved
 * updates the mask and the filters that list that pool, so filters stay current without rescans.
 * Removing the last component leads into DelEntity, which buries the slot for NewEntity to reuse.
 * Packed handles compare their stored generation with the slot's to detect a deleted entity.
 */
#include "engine/ecs/EcsWorld.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace detail {

void WorldOnComponentAdded(EcsWorld& world, int entity, int poolId) {
    world.OnAdded(entity, poolId);
}
void WorldOnComponentRemoved(EcsWorld& world, int entity, int poolId) {
    world.OnRemoved(entity, poolId);
}

// The order of tests matters: GetEntityGen throws its own error for a destroyed world or an
// unallocated id, so both are ruled out before it is called. What remains at the end is a live
// entity without the component.
void ThrowPoolMisuse(const EcsWorld& world, const char* mangledType, const char* action, int entity,
                     bool alreadyHas) {
    const std::string type = EcsDemangle(mangledType);
    if (!world.IsAlive()) ThrowEcs(fmt::format("EcsPool<{}>.{}: the world is destroyed", type, action));
    if (alreadyHas)
        ThrowEcs(fmt::format("EcsPool<{}>.{}: entity {} already has {}", type, action, entity, type));
    if (entity < 0 || entity >= world.GetEntitiesCount() || world.GetEntityGen(entity) <= 0)
        ThrowEcs(fmt::format("EcsPool<{}>.{}: entity {} is not alive", type, action, entity));
    ThrowEcs(fmt::format("EcsPool<{}>.{}: entity {} has no {}", type, action, entity, type));
}

}  // namespace detail

// make_shared needs a public constructor, so the private tag type steers callers here instead.
// Shared ownership is what lets weak_from_this give a usable handle in PackEntityWithWorld.
std::shared_ptr<EcsWorld> EcsWorld::Create(EcsWorldConfig config) {
    return std::make_shared<EcsWorld>(Private{}, config);
}

EcsWorld::EcsWorld(Private, const EcsWorldConfig& config) : _config(config) {
    // At least 1, because Grow doubles the capacity and zero would stay zero.
    _config.Entities = std::max(_config.Entities, 1);
    _config.PoolDenseSize = std::max(_config.PoolDenseSize, 0);
    _config.FilterEntities = std::max(_config.FilterEntities, 0);
    _capacity = _config.Entities;
    _entities.reserve(static_cast<size_t>(_capacity));
    _masks.assign(static_cast<size_t>(_capacity) * _maskWords, 0);
    _pools.reserve(static_cast<size_t>(std::max(_config.Pools, 0)));
    _includedBy.reserve(_pools.capacity());
    _excludedBy.reserve(_pools.capacity());
    _filters.reserve(static_cast<size_t>(std::max(_config.Filters, 0)));
}

EcsWorld::~EcsWorld() = default;

void EcsWorld::CheckLive(const char* action) const {
    if (_destroyed) detail::ThrowEcs(fmt::format("EcsWorld.{}: the world is destroyed", action));
}

void EcsWorld::CheckEntity(int entity, const char* action) const {
    CheckLive(action);
    if (entity < 0 || entity >= GetEntitiesCount() || _entities[entity].Gen <= 0)
        detail::ThrowEcs(fmt::format("EcsWorld.{}: entity {} is not alive", action, entity));
}

int EcsWorld::NewEntity() {
    CheckLive("NewEntity");
    int entity;
    if (!_recycled.empty()) {
        entity = _recycled.back();
        _recycled.pop_back();
        auto& data = _entities[entity];
        // DelEntity stored the next generation negated, so flipping the sign revives the slot: 1
        // becomes -2 on deletion and 2 on reuse.
        data.Gen = static_cast<int16_t>(-data.Gen);
    } else {
        if (GetEntitiesCount() == _capacity) Grow();
        entity = GetEntitiesCount();
        _entities.push_back({1, 0});
    }
    ++_aliveCount;
    return entity;
}

// Pools, filters and masks are sized by capacity, not by entity count, so they must all grow
// together, before the new slot is used. The words per entity do not change, so existing masks
// keep their place and new ones start at zero.
void EcsWorld::Grow() {
    _capacity *= 2;
    _masks.resize(static_cast<size_t>(_capacity) * _maskWords, 0);
    for (auto& pool : _pools) pool->Resize(_capacity);
    for (auto& filter : _filters) filter->Resize(_capacity);
}

// Changes the stride of the mask array, so each entity's words must be moved: going from 1 to 2
// words, entity 5 moves from word 5 to word 10. The added words are zero. Pointers from MaskOf are
// invalid afterwards.
void EcsWorld::WidenMasks(int words) {
    EcsVector<uint64_t> wider(static_cast<size_t>(_capacity) * words, 0);
    for (int e = 0; e < _capacity; ++e) {
        std::copy_n(_masks.data() + static_cast<size_t>(e) * _maskWords, _maskWords,
                    wider.data() + static_cast<size_t>(e) * words);
    }
    _masks.swap(wider);
    _maskWords = words;
}

void EcsWorld::DelEntity(int entity) {
    CheckEntity(entity, "DelEntity");
    auto& data = _entities[entity];
    if (data.ComponentsCount > 0) {
        uint64_t* mask = MaskOf(entity);
        for (int w = 0; w < _maskWords; ++w) {
            // bits &= bits - 1 clears the lowest set bit, so the loop visits just the pools the
            // entity has. Bit 6 of word 1 is pool 70.
            for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1) {
                const int poolId = w * 64 + __builtin_ctzll(bits);
                for (EcsFilter* filter : _includedBy[poolId]) {
                    // A filter may be listed under several of the entity's pools; Contains stops a
                    // second removal.
                    if (filter->Contains(entity)) filter->RemoveEntity(entity);
                }
                _pools[poolId]->RemoveRaw(entity);
            }
            mask[w] = 0;
        }
        data.ComponentsCount = 0;
    }
    // Stores the next generation as a negative number, which marks the slot dead. After 32767 it
    // stores -1, so the slot restarts at 1 instead of overflowing int16_t.
    data.Gen = static_cast<int16_t>(data.Gen == std::numeric_limits<int16_t>::max() ? -1 : -(data.Gen + 1));
    _recycled.push_back(entity);
    --_aliveCount;
}

// Filters that exclude this pool are tested against the old mask, because once the bit is set they
// no longer match and the entity would stay in them. Filters that include it are tested after the
// bit is set, when they can match for the first time.
void EcsWorld::OnAdded(int entity, int poolId) {
    uint64_t* mask = MaskOf(entity);
    for (EcsFilter* filter : _excludedBy[poolId]) {
        if (filter->Matches(mask)) filter->RemoveEntity(entity);
    }
    mask[poolId >> 6] |= uint64_t{1} << (poolId & 63);
    ++_entities[entity].ComponentsCount;
    for (EcsFilter* filter : _includedBy[poolId]) {
        if (filter->Matches(mask)) filter->AddEntity(entity);
    }
}

// Mirrors OnAdded: including filters drop the entity while the bit is still set, and excluding
// filters may take it once the bit is clear.
void EcsWorld::OnRemoved(int entity, int poolId) {
    uint64_t* mask = MaskOf(entity);
    for (EcsFilter* filter : _includedBy[poolId]) {
        if (filter->Matches(mask)) filter->RemoveEntity(entity);
    }
    mask[poolId >> 6] &= ~(uint64_t{1} << (poolId & 63));
    for (EcsFilter* filter : _excludedBy[poolId]) {
        if (filter->Matches(mask)) filter->AddEntity(entity);
    }
    // The entity can be dead when this returns. With the count at zero, DelEntity skips the
    // component walk and just retires the slot.
    if (--_entities[entity].ComponentsCount == 0) DelEntity(entity);
}

// The caller must pass a non-negative id; the upper bound is checked before the slot is read.
bool EcsWorld::MatchesNow(int entity, const EcsFilter& filter) const {
    return entity < GetEntitiesCount() && _entities[entity].Gen > 0 && filter.Matches(MaskOf(entity));
}

int16_t EcsWorld::GetEntityGen(int entity) const {
    CheckLive("GetEntityGen");
    if (entity < 0 || entity >= GetEntitiesCount())
        detail::ThrowEcs(fmt::format("EcsWorld.GetEntityGen: entity {} was never allocated", entity));
    return _entities[entity].Gen;
}

bool EcsWorld::IsEntityAlive(int entity) const {
    CheckLive("IsEntityAlive");
    return entity >= 0 && entity < GetEntitiesCount() && _entities[entity].Gen > 0;
}

int EcsWorld::GetComponentsCount(int entity) const {
    CheckEntity(entity, "GetComponentsCount");
    return _entities[entity].ComponentsCount;
}

void EcsWorld::Destroy() {
    if (_destroyed) return;
    // All locks are checked before anything is cleared, so a throw leaves the world intact. A
    // repeated Destroy does nothing.
    for (const auto& filter : _filters) {
        if (filter->IsLocked()) detail::ThrowEcs("EcsWorld.Destroy: a filter pass is running");
    }
    // Pool and filter objects stay until the world is freed, so stale references fail loudly instead
    // of touching freed memory.
    for (auto& pool : _pools) pool->ClearAll();
    for (auto& filter : _filters) filter->Clear();
    _entities.clear();
    _entities.shrink_to_fit();
    _recycled.clear();
    _masks.clear();
    _masks.shrink_to_fit();
    _aliveCount = 0;
    _capacity = 0;
    _destroyed = true;
}

const IEcsPool& EcsWorld::GetPoolById(int id) const {
    CheckLive("GetPoolById");
    if (id < 0 || id >= GetPoolsCount())
        detail::ThrowEcs(
            fmt::format("EcsWorld.GetPoolById: no pool {} (the world has {})", id, GetPoolsCount()));
    return *_pools[static_cast<size_t>(id)];
}

IEcsPool& EcsWorld::AddPool(int type, PoolFactory factory) {
    CheckLive("GetPool");
    // Type indices are process-wide while pool ids count up per world, so this table can have
    // gaps, held as -1. If type 9 is the first pool here, the table grows to 10 entries and entry
    // 9 holds id 0.
    if (static_cast<size_t>(type) >= _poolByType.size())
        _poolByType.resize(static_cast<size_t>(type) + 1, -1);
    const int id = GetPoolsCount();
    // One word covers ids 0 to 63; id 64 asks for 64 / 64 + 1 = 2 words.
    if (id >= _maskWords * 64) WidenMasks(id / 64 + 1);
    _pools.push_back(factory(this, &_entities, id, _capacity, _config.PoolDenseSize));
    _includedBy.emplace_back();
    _excludedBy.emplace_back();
    _poolByType[type] = id;
    return *_pools.back();
}

EcsFilter& EcsWorld::GetOrMakeFilter(std::vector<int> include, std::vector<int> exclude, int capacity) {
    CheckLive("Filter");
    // Sorting makes the listing order irrelevant to the cache comparison below, puts duplicates
    // side by side and allows the binary search.
    std::sort(include.begin(), include.end());
    std::sort(exclude.begin(), exclude.end());
    auto duplicate = [](const std::vector<int>& ids) { return std::adjacent_find(ids.begin(), ids.end()); };
    if (auto it = duplicate(include); it != include.end())
        detail::ThrowEcs(fmt::format("EcsWorld.Filter: {} is included twice", _pools[*it]->GetTypeName()));
    if (auto it = duplicate(exclude); it != exclude.end())
        detail::ThrowEcs(fmt::format("EcsWorld.Filter: {} is excluded twice", _pools[*it]->GetTypeName()));
    for (int id : exclude) {
        if (std::binary_search(include.begin(), include.end(), id))
            detail::ThrowEcs(
                fmt::format("EcsWorld.Filter: {} is both included and excluded", _pools[id]->GetTypeName()));
    }
    for (const auto& filter : _filters) {
        // A cached filter is returned as it is; the capacity argument counts just when a filter is
        // created.
        if (filter->_include == include && filter->_exclude == exclude) return *filter;
    }
    auto filter = std::unique_ptr<EcsFilter>(
        new EcsFilter(this, std::move(include), std::move(exclude), _capacity, capacity));
    // Picks up entities that already match; later changes arrive through the per-pool lists filled
    // below.
    for (int e = 0; e < GetEntitiesCount(); ++e) {
        if (_entities[e].Gen > 0 && filter->Matches(MaskOf(e))) filter->AddEntity(e);
    }
    for (int id : filter->_include) _includedBy[id].push_back(filter.get());
    for (int id : filter->_exclude) _excludedBy[id].push_back(filter.get());
    // Moving the unique_ptr leaves the filter at the same address, so the raw pointers in those
    // lists stay valid.
    _filters.push_back(std::move(filter));
    return *_filters.back();
}

// The lists are moved out, so a builder serves one End call. A capacity of zero or less selects
// the configured default.
EcsFilter& FilterBuilder::End(int capacity) {
    return _world->GetOrMakeFilter(std::move(_include), std::move(_exclude),
                                   capacity > 0 ? capacity : _world->_config.FilterEntities);
}

EcsPackedEntity EcsWorld::PackEntity(int entity) const {
    // Damage, death and placing pack ids that died a moment ago all the time. Generation 0 is never
    // the generation of a live entity, so such a handle stays dead even when the slot is reused.
    const bool alive = !_destroyed && entity >= 0 && entity < GetEntitiesCount() && _entities[entity].Gen > 0;
    return {entity, alive ? _entities[entity].Gen : int16_t{0}};
}

EcsPackedEntityWithWorld EcsWorld::PackEntityWithWorld(int entity) {
    const EcsPackedEntity packed = PackEntity(entity);
    return {packed.Id, packed.Gen, weak_from_this()};
}

// The world and range tests come first because GetEntityGen throws where this must return false. A
// handle packed at generation 1 fails against -2 after deletion and against 2 after reuse. On
// failure entity is left unchanged.
bool EcsPackedEntity::Unpack(const EcsWorld& world, int& entity) const {
    if (!world.IsAlive() || Gen <= 0 || Id < 0 || Id >= world.GetEntitiesCount() ||
        world.GetEntityGen(Id) != Gen)
        return false;
    entity = Id;
    return true;
}

// On success the caller's shared_ptr keeps the world object from being freed; on failure it is
// reset, so it never holds a world beside an invalid entity.
bool EcsPackedEntityWithWorld::Unpack(std::shared_ptr<EcsWorld>& world, int& entity) const {
    world = World.lock();
    if (!world || !EcsPackedEntity{Id, Gen}.Unpack(*world, entity)) {
        world.reset();
        return false;
    }
    return true;
}

}  // namespace engine
