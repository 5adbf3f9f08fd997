#pragma once
/// An entity world: entity slots with generations, component pools and cached filters.
/// Entity ids are small ints (0..GetEntitiesCount()-1); a deleted id is reused with a higher generation.
/// An entity whose last component is removed is deleted at once; a new entity with no components
/// stays alive until it gets one and loses it, or until DelEntity.
#include "engine/ecs/EcsFilter.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/ecs/EcsPool.h"
#include "engine/ecs/EcsTypes.h"

#include <memory>
#include <vector>

namespace engine {

/// Initial capacities; everything grows on demand.
struct EcsWorldConfig {
    int Entities = 512;
    int Pools = 64;
    int Filters = 64;
    int PoolDenseSize = 512;
    int FilterEntities = 512;
};

class FilterBuilder;

class EcsWorld : public std::enable_shared_from_this<EcsWorld> {
    struct Private {};

public:
    /// Worlds live in a shared_ptr so packed entities can hold a weak handle.
    static std::shared_ptr<EcsWorld> Create(EcsWorldConfig config = {});
    EcsWorld(Private, const EcsWorldConfig& config);
    ~EcsWorld();
    EcsWorld(const EcsWorld&) = delete;
    EcsWorld& operator=(const EcsWorld&) = delete;

    int NewEntity();
    /// Deletes an alive entity and all its components; deleting a dead one throws.
    void DelEntity(int entity);
    /// Positive while alive; 0 (never used) or negative once deleted. Throws for ids never allocated.
    int16_t GetEntityGen(int entity) const;
    bool IsEntityAlive(int entity) const;
    /// Slots ever allocated (deleted ids are reused, so this stays small).
    int GetEntitiesCount() const { return static_cast<int>(_entities.size()); }
    int GetAliveCount() const { return _aliveCount; }
    int GetComponentsCount(int entity) const;
    /// False once Destroy ran; then every call that touches entities, pools or filters throws (packing
    /// excepted: it gives a dead handle).
    bool IsAlive() const { return !_destroyed; }
    /// Deletes every entity, component and filter. Throws while a filter pass is running.
    void Destroy();

    template <class T>
    EcsPool<T>& GetPool() {
        const int type = detail::EcsTypeIndex<T>();
        if (static_cast<unsigned>(type) < _poolByType.size() && _poolByType[type] >= 0 && !_destroyed)
            return static_cast<EcsPool<T>&>(*_pools[_poolByType[type]]);
        return static_cast<EcsPool<T>&>(AddPool(type, &MakePool<T>));
    }
    /// Pool id of T in this world (made on first use); filters and masks are keyed by it.
    template <class T>
    int GetPoolId() {
        return GetPool<T>().GetId();
    }
    int GetPoolsCount() const { return static_cast<int>(_pools.size()); }
    /// The pool with this id (0..GetPoolsCount()-1, in the order of first use), for walks over
    /// every component type such as dumps; throws for other ids.
    const IEcsPool& GetPoolById(int id) const;
    int GetFiltersCount() const { return static_cast<int>(_filters.size()); }

    /// Starts a filter: Filter<A>().Inc<B>().Exc<C>().End(). The same sets give the same filter object.
    template <class T>
    FilterBuilder Filter();

    /// The entity with its current generation. An id that is not alive (deleted, never allocated,
    /// or in a destroyed world) packs to generation 0: a handle that never unpacks, never a throw.
    EcsPackedEntity PackEntity(int entity) const;
    /// As PackEntity, with a weak handle to this world.
    EcsPackedEntityWithWorld PackEntityWithWorld(int entity);

private:
    friend class FilterBuilder;
    friend class EcsFilter;
    friend void detail::WorldOnComponentAdded(EcsWorld&, int, int);
    friend void detail::WorldOnComponentRemoved(EcsWorld&, int, int);
    using PoolFactory = std::unique_ptr<IEcsPool> (*)(EcsWorld*, const EcsVector<detail::EcsEntityData>*,
                                                      int id, int sparseSize, int denseCapacity);

    template <class T>
    static std::unique_ptr<IEcsPool> MakePool(EcsWorld* world, const EcsVector<detail::EcsEntityData>* e,
                                              int id, int sparseSize, int denseCapacity) {
        return std::make_unique<EcsPool<T>>(world, e, id, sparseSize, denseCapacity);
    }
    IEcsPool& AddPool(int type, PoolFactory factory);
    EcsFilter& GetOrMakeFilter(std::vector<int> include, std::vector<int> exclude, int capacity);
    void CheckLive(const char* action) const;
    void CheckEntity(int entity, const char* action) const;
    void Grow();
    void WidenMasks(int words);
    uint64_t* MaskOf(int entity) { return _masks.data() + static_cast<size_t>(entity) * _maskWords; }
    const uint64_t* MaskOf(int entity) const {
        return _masks.data() + static_cast<size_t>(entity) * _maskWords;
    }
    bool MatchesNow(int entity, const EcsFilter& filter) const;
    void OnAdded(int entity, int poolId);
    void OnRemoved(int entity, int poolId);

    EcsWorldConfig _config;
    EcsVector<detail::EcsEntityData> _entities;
    std::vector<int> _recycled;
    EcsVector<uint64_t> _masks;  // _maskWords words of component bits per entity slot
    int _maskWords = 1;
    int _capacity = 0;  // slots that pools, filters and masks are sized for
    int _aliveCount = 0;
    bool _destroyed = false;
    std::vector<std::unique_ptr<IEcsPool>> _pools;
    std::vector<int> _poolByType;  // process type index -> pool id, -1 when absent
    std::vector<std::unique_ptr<EcsFilter>> _filters;
    std::vector<std::vector<EcsFilter*>> _includedBy;  // per pool id
    std::vector<std::vector<EcsFilter*>> _excludedBy;
};

/// Collects the include and exclude lists of a filter; End() returns the world's cached filter.
/// Listing a type twice, or both included and excluded, throws.
class FilterBuilder {
public:
    explicit FilterBuilder(EcsWorld& world) : _world(&world) {}

    template <class T>
    FilterBuilder& Inc() {
        _include.push_back(_world->GetPoolId<T>());
        return *this;
    }
    template <class T>
    FilterBuilder& Exc() {
        _exclude.push_back(_world->GetPoolId<T>());
        return *this;
    }
    EcsFilter& End(int capacity = 0);

private:
    EcsWorld* _world;
    std::vector<int> _include;
    std::vector<int> _exclude;
};

template <class T>
FilterBuilder EcsWorld::Filter() {
    FilterBuilder builder(*this);
    builder.Inc<T>();
    return builder;
}

}  // namespace engine
