/*
 * Copies the joystick states onto the first weapons, releases included, and then asks for battle
 * mode if either is held.
 */
#include "game/combat/vehicleweapons/VehicleWeaponController.h"

#include "game/characters/units/BattleModeComponents.h"

#include <algorithm>

namespace game {

void VehicleWeaponController::Control(PlayerInputData input) {
    const bool fire[] = {input.joystickVehicleWeapon1.active, input.joystickVehicleWeapon2.active};
    // With one weapon this is min(2, 1) = 1: the second joystick switches nothing, yet holding it
    // still raises the request below.
    const int switched = std::min(2, WeaponsCount());
    for (int i = 0; i < switched; ++i)
        if (AVehicleWeapon* weapon = weapons[static_cast<size_t>(i)].Get()) weapon->SetIsFire(fire[i]);
    if (!fire[0] && !fire[1]) return;
    engine::EcsWorld* world = GetEcsWorld();
    if (!world || !world->IsAlive()) return;  // never registered: nobody runs battle mode for it
    world->GetPool<TryStartBattleMode>().Add(world->NewEntity());
}

}  // namespace game
