#pragma once
/// Questions about a unit's attack target, asked through the unit's packed entity.
#include "engine/ecs/EcsPackedEntity.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/Targetable.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

class UnitUtils {
public:
    /// True when the owner is alive with an AttackTarget whose entity is alive and has a T.
    template <class T>
    static bool HasAttackTargetComponent(const engine::EcsPackedEntityWithWorld& owner) {
        if (!EcsFactory::Has<AttackTarget>(owner)) return false;
        return EcsFactory::Has<T>(EcsFactory::Get<AttackTarget>(owner).PackedEntity);
    }
    /// The attack target's T; test HasAttackTargetComponent<T> first.
    template <class T>
    static T& GetAttackTargetComponent(const engine::EcsPackedEntityWithWorld& owner) {
        return EcsFactory::Get<T>(EcsFactory::Get<AttackTarget>(owner).PackedEntity);
    }
    static bool HasAttackTarget(const engine::EcsPackedEntityWithWorld& owner) {
        return HasAttackTargetComponent<RefComponent<Targetable>>(owner);
    }
};

}  // namespace game
