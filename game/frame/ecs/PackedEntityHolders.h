#pragma once
/// Holders of packed entities that scene components share.
#include "engine/ecs/EcsPackedEntity.h"

#include <vector>

namespace engine {
class EcsWorld;
}

namespace game {

/// One packed entity in a shareable holder (held through a shared_ptr, which may be null).
class CustomPackedEntityWithWorld {
public:
    explicit CustomPackedEntityWithWorld(engine::EcsPackedEntityWithWorld packedEntity)
        : PackedEntity(std::move(packedEntity)) {}
    /// Packs the entity with its current generation; a dead one gives a handle that never unpacks.
    CustomPackedEntityWithWorld(int entity, engine::EcsWorld& world);
    engine::EcsPackedEntityWithWorld PackedEntity;
};

/// A list of packed entities whose tests match only entries that are still alive with the same
/// generation; worlds are not compared.
class ListEcsPackedEntityWithWorld {
public:
    /// Appends the entity packed with its current generation and the world; a dead one is kept as
    /// an entry that never matches.
    void Add(int entity, engine::EcsWorld& world);
    /// True when some entry has this id and is alive.
    bool Contains(int entityId) const;
    /// From the last entry backwards, removes the first entry with this id that is alive.
    void Remove(int entityId);

    std::vector<engine::EcsPackedEntityWithWorld> Entities;
};

}  // namespace game
