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

/// On a holder's entity: equip this weapon now. The count is added to the weapon's uses, or
/// replaces them when forced.
struct EquipWeapon {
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

/// Tag on a holder's entity: put the equipped weapon away.
struct UnequipWeapon {};

/// Event-bus singleton: equip this weapon on the player (cleared at the end of the frame).
struct EquipWeaponEvent {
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

}  // namespace game
