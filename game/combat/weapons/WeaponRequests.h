#pragma once
/// Requests that give, equip and put away weapons.
#include "engine/scene/ObjRef.h"

#include <cstdint>

namespace game {

class WeaponConfig;
class WeaponHolder;

/// Component on a new entity: give this weapon to this holder.
struct AddWeapon {
    ::game::WeaponConfig* WeaponConfig = nullptr;  // configuration assets live for the whole process
    engine::ObjRef<::game::WeaponHolder> WeaponHolder;

    // The configuration is a plain pointer, which the reflection has no field type for.
    template <class V>
    void Visit(V& v) {
        v("WeaponHolder", WeaponHolder);
    }
};

/// What to equip: the weapon and its count, added to the weapon's uses or replacing them when
/// forced.
struct EquipWeaponOrder {
    ::game::WeaponConfig* WeaponConfig = nullptr;
    int32_t AmmoCount = 0;
    bool IsForceSetAmmo = false;

    // The configuration is a plain pointer, which the reflection has no field type for.
    template <class V>
    void Visit(V& v) {
        v("AmmoCount", AmmoCount);
        v("IsForceSetAmmo", IsForceSetAmmo);
    }
};

/// On a holder's entity: equip this weapon now.
struct EquipWeapon : EquipWeaponOrder {};

/// Tag on a holder's entity: put the equipped weapon away.
struct UnequipWeapon {};

/// Event-bus singleton: equip this weapon on the player (cleared at the end of the frame).
struct EquipWeaponEvent : EquipWeaponOrder {};

}  // namespace game
