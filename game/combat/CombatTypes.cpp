#include "game/combat/CombatTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"

namespace game {

void RegisterCombatTypes() {
    engine::RegisterComponent<WeaponHolder, AEcsComponent>("WeaponHolder");
    engine::RegisterComponent<VehicleDriver, AEcsComponent>("VehicleDriver");
    engine::RegisterComponent<LifeTimeComponent, AEcsComponent>("LifeTimeComponent");
    // Entity components and events with data, so that dumps show their values.
    ENGINE_REGISTER_ROOT(LifeTime);
    ENGINE_REGISTER_ROOT(DrawProjectileTrajectory);
    ENGINE_REGISTER_ROOT(AddWeapon);
    ENGINE_REGISTER_ROOT(EquipWeaponEvent);
}

}  // namespace game
