#pragma once
/// Entity handles that outlive their entity: an id plus the generation it had when packed.
/// Unpacking fails (returns false) once the entity is deleted, its slot reused, or its world destroyed.
#include <cstdint>
#include <memory>

namespace engine {

class EcsWorld;

/// Id and generation; the caller supplies the world.
struct EcsPackedEntity {
    int Id = 0;
    int16_t Gen = 0;

    /// True, with the id in `entity`, while the packed entity is alive in this (live) world.
    bool Unpack(const EcsWorld& world, int& entity) const;
    bool operator==(const EcsPackedEntity&) const = default;
};

/// Id, generation and a weak handle to the world: safe to test after the world is destroyed or freed.
struct EcsPackedEntityWithWorld {
    int Id = 0;
    int16_t Gen = 0;
    std::weak_ptr<EcsWorld> World;

    /// True, with the world and id filled in, while the entity is alive; false when the world is gone,
    /// destroyed, or the slot's generation differs (then `world` is reset).
    bool Unpack(std::shared_ptr<EcsWorld>& world, int& entity) const;
    /// Same entity in the same world (compares ownership, never touches the world).
    bool operator==(const EcsPackedEntityWithWorld& other) const {
        return Id == other.Id && Gen == other.Gen && !World.owner_before(other.World) &&
               !other.World.owner_before(World);
    }
};

// Both handles are custom leaves of the type registry (engine/reflect), so entity components that
// hold one can declare it as a field; the dump writes them (see EcsPackedEntityCodec.h).
EcsPackedEntity* EngineCustomLeaf(EcsPackedEntity*);
EcsPackedEntityWithWorld* EngineCustomLeaf(EcsPackedEntityWithWorld*);

}  // namespace engine
