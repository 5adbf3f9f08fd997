#pragma once
/// Marker components that exempt an object from a collision rule; they carry no fields.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

/// The object survives destroy zones (it is not removed when it enters or leaves one).
class IgnoreDestroyZone : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<IgnoreDestroyZone>(world, entity);
    }
};

/// The object takes no impact damage from bodies on the floor layers of the game settings.
class IgnoreFloorCollisionDamage : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<IgnoreFloorCollisionDamage>(world, entity);
    }
};

}  // namespace game
