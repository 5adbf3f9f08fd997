#pragma once
/// The strike area of a melee weapon: its holder's hit box, cast a short way upwards so that what
/// overlaps the box where it stands counts.
#include "engine/physics/PhysicsTypes.h"
#include "game/combat/melee/Melee.h"

#include <vector>

namespace game {

/// Everything the weapon's hit box touches on its AttackLayerMask, triggers left out; nothing when
/// the holder gave it no hit box (or the box is gone).
std::vector<engine::RaycastHit> CastMeleeHitBox(const Melee& melee);

}  // namespace game
