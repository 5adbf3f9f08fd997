#include "game/combat/CombatSystems.h"

#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

void RegisterCombatSystems() {
    SystemRegistry::Register<LifeTimeComponentSystem>("LifeTimeComponentSystem");
}

}  // namespace game
