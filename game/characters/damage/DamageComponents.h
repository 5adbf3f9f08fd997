#pragma once
/// The one kind of damage request: an entity of its own carrying a DamageComponent.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/reflect/FieldTraits.h"

#include <cstdint>
#include <string>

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
ENGINE_ENUM_NAMES(DamageReason, {{DamageReason::Unknown, "Unknown"},
                                 {DamageReason::Unit, "Unit"},
                                 {DamageReason::PhysicCollision, "PhysicCollision"},
                                 {DamageReason::DestroyZone, "DestroyZone"},
                                 {DamageReason::MeleeWeapon, "MeleeWeapon"},
                                 {DamageReason::Projectile, "Projectile"},
                                 {DamageReason::Self, "Self"},
                                 {DamageReason::Vehicle, "Vehicle"},
                                 {DamageReason::Obstacle, "Obstacle"},
                                 {DamageReason::DamageZone, "DamageZone"}});

/// Request: remove `Value` health from `To` (a negative value heals).
struct DamageComponent {
    engine::EcsPackedEntityWithWorld To;
    float Value = 0.0f;
    DamageReason Reason = DamageReason::Unknown;

    template <class V>
    void Visit(V& v) {
        v("To", To);
        v("Value", Value);
        // By name: the number would mean nothing to someone reading a dump.
        v("Reason", Reason, engine::FieldOptions::EnumAsName);
    }
};

/// Tag on every target with health that received a damage request this frame, also when its
/// health did not change.
struct WasDamage {};

/// The cause of the latest damage request an entity received; kept until the entity goes.
struct LastDamageReason {
    DamageReason Reason = DamageReason::Unknown;

    template <class V>
    void Visit(V& v) {
        v("Reason", Reason, engine::FieldOptions::EnumAsName);
    }
};

/// The reason's name ("PhysicCollision"), or its number for a value without one.
std::string DamageReasonName(DamageReason reason);

}  // namespace game
