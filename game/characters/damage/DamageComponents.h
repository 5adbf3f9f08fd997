#pragma once
/// The one kind of damage request: an entity of its own carrying a DamageComponent.
#include "engine/ecs/EcsPackedEntity.h"

#include <cstdint>

namespace game {

/// Why health was lost (stored as a 32-bit integer).
enum class DamageReason : int32_t {
    Unknown = 0,
    Unit = 1,
    PhysicCollision = 2,
    DestroyZone = 3,
    MeleeWeapon = 4,
    Projectile = 5,
    Self = 6,
    Vehicle = 7,
    Obstacle = 8,
    DamageZone = 9,
};

/// Request: remove `Value` health from `To` (a negative value heals).
struct DamageComponent {
    engine::EcsPackedEntityWithWorld To;
    float Value = 0.0f;
    DamageReason Reason = DamageReason::Unknown;
};

/// Tag on every target with health that received a damage request this frame, also when its
/// health did not change.
struct WasDamage {};

}  // namespace game
