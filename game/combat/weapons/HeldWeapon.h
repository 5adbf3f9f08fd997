#pragma once
/// The equipped weapon's entity of a holder, for the systems that act on the held weapon.
#include "engine/ecs/EcsWorld.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/ecs/EcsFactory.h"

#include <optional>

namespace game {

/// The holder's weapon entity while it is alive in `world`; none when it is gone (a re-equip in
/// this frame destroys it late) or nothing was ever equipped.
inline std::optional<int> LiveWeaponEntity(const WeaponHolder& holder, const engine::EcsWorld& world) {
    if (!EcsFactory::IsValid(holder.Weapon) || holder.Weapon.World.lock().get() != &world)
        return std::nullopt;
    return holder.Weapon.Id;
}

}  // namespace game
