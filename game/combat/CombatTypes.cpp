#include "game/combat/CombatTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/weapons/WeaponHolder.h"

namespace game {

void RegisterCombatTypes() {
    engine::RegisterComponent<WeaponHolder, AEcsComponent>("WeaponHolder");
    engine::RegisterComponent<VehicleDriver, AEcsComponent>("VehicleDriver");
    engine::RegisterComponent<LifeTimeComponent, AEcsComponent>("LifeTimeComponent");
}

}  // namespace game
