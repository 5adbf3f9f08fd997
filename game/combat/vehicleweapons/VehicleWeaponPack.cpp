/*
 * Passes the fire state on to the listed weapons, ignoring calls that come back while it does so.
 */
#include "game/combat/vehicleweapons/VehicleWeaponPack.h"

namespace game {

void VehicleWeaponPack::SetIsFire(bool isFire) {
    if (_switching) return;
    _switching = true;
    for (const auto& weapon : weapons)
        if (AVehicleWeapon* member = weapon.Get()) member->SetIsFire(isFire);
    _switching = false;
}

}  // namespace game
