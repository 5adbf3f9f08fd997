#pragma once
/// The component on a character that carries weapons: where the equipped one is held, the
/// character's hit boxes, the equipped weapon and every weapon the character has.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/AttackTrigger.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <memory>
#include <vector>

namespace game {

class WeaponConfig;

class WeaponHolder : public AEcsComponent {
public:
    /// Parent of the equipped weapon object.
    engine::ObjRef<engine::Transform> WeaponDummy;
    engine::ObjRef<::game::AttackTriggers> AttackTriggers;

    // Run time.
    /// The equipped weapon's configuration; none while nothing is equipped.
    ::game::WeaponConfig* WeaponConfig = nullptr;  // configuration assets live for the whole process
    /// The equipped weapon's entity; stale after a removal until the next equip.
    engine::EcsPackedEntityWithWorld Weapon;
    /// In the order each weapon was first given or equipped; entries are never removed.
    std::vector<std::shared_ptr<WeaponData>> WeaponDatas;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<WeaponHolder>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("WeaponDummy", WeaponDummy);
        v("AttackTriggers", AttackTriggers);
        v("Weapon", Weapon);
    }
};

}  // namespace game
