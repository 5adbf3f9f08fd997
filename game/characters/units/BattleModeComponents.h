#pragma once
/// The battle state of the game and of each unit, the sides units fight for, and what a unit is
/// after: plain entity components.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/reflect/Enum.h"

#include <cstdint>

namespace game {

/// Stored as a 32-bit integer; dumps write the names.
enum class BattleSide : int32_t {
    None = 0,
    Player = 1,
    Dummies = 2,
    Enemies = 3,
    Allies = 4,
    Environment = 5,
};
ENGINE_ENUM_NAMES_WRITTEN(BattleSide, {{BattleSide::None, "None"},
                                       {BattleSide::Player, "Player"},
                                       {BattleSide::Dummies, "Dummies"},
                                       {BattleSide::Enemies, "Enemies"},
                                       {BattleSide::Allies, "Allies"},
                                       {BattleSide::Environment, "Environment"}})

/// Request entity: switch battle mode on (from shots, melee hits and vehicle weapons).
struct TryStartBattleMode {};

/// On the game entity while the game is in battle; on a Unit while that unit takes part.
struct BattleMode {};

/// The unit's current attack target: the target's entity.
struct AttackTarget {
    engine::EcsPackedEntityWithWorld PackedEntity;

    template <class V>
    void Visit(V& v) {
        v("PackedEntity", PackedEntity);
    }
};

/// On an AI unit while its attack target is alive and within its attack radius.
struct CanAttack {};

/// On an entity that no unit may target (a mounted driver, a tube-portal rider).
struct DisableTarget {};

/// Overrides the side of a Targetable (a vehicle while it is driven).
struct ReplaceTargetSide {
    BattleSide side = BattleSide::None;

    template <class V>
    void Visit(V& v) {
        v("side", side);
    }
};

/// The unit's brain runs only while the unit has BattleMode.
struct AIBrainRequireBattle {};

}  // namespace game
