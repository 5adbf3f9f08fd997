#include "game/combat/CombatTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/combat/weapons/WeaponHolder.h"

namespace game {

void RegisterCombatTypes() {
    engine::RegisterComponent<WeaponHolder, AEcsComponent>("WeaponHolder");
}

}  // namespace game
