#include "game/world/modes/ModeSystems.h"

#include "game/frame/ecs/SystemRegistry.h"
#include "game/world/catalogue/CatalogueTypes.h"
#include "game/world/hideandseek/HideAndSeekInitSystem.h"
#include "game/world/hideandseek/HideAndSeekScenarioSystem.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceSystems.h"

namespace game {

void RegisterModeSystems() {
    SystemRegistry::Register<GameInitSystem>("GameInitSystem");
    SystemRegistry::Register<HideAndSeek_InitSystem>("HideAndSeek_InitSystem");
    SystemRegistry::Register<HideAndSeek_ScenarioSystem>("HideAndSeek_ScenarioSystem");
    SystemRegistry::Register<Kelto_InitSystem>("Kelto_InitSystem");
    RegisterCatalogueSystems();
    RegisterPlacingSystems();
}

}  // namespace game
