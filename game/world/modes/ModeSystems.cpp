/*
 * Binds the system names used in the pipeline tables to the classes that implement them.
 * BuildPipeline later asks the SystemRegistry for each row's name, so this has to run before a
 * mode's pipeline is built. The order of the calls here does not set the order in which systems
 * run; the row tables do that.
 */
#include "game/world/modes/ModeSystems.h"

#include "game/frame/ecs/SystemRegistry.h"
#include "game/meta/waypoints/WaypointMarkerSystem.h"
#include "game/world/catalogue/CatalogueTypes.h"
#include "game/world/hazards/HazardTypes.h"
#include "game/world/hideandseek/DangerVignetteSystem.h"
#include "game/world/hideandseek/HideAndSeekInitSystem.h"
#include "game/world/hideandseek/HideAndSeekKeyViewSystem.h"
#include "game/world/hideandseek/HideAndSeekScenarioSystem.h"
#include "game/world/hideandseek/RoomExitSystems.h"
#include "game/world/hideandseek/SetNicknameSystem.h"
#include "game/world/hideandseek/SurvivorTargetSystem.h"
#include "game/world/interaction/InteractionObjectHudSystem.h"
#include "game/world/interaction/InteractionObjectOutlinesSystem.h"
#include "game/world/interaction/PlayerCameraRaycastSystem.h"
#include "game/world/interaction/PlayerInteractionObjectSystem.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceSystems.h"
#include "game/world/portals/PortalSystems.h"
#include "game/world/toys/ToySystems.h"
#include "game/world/tubes/TubePortalSystem.h"

namespace game {

// Each string must equal the row's name letter for letter, underscores included:
// HideAndSeek_InitSystem has one, HideAndSeekKeyViewSystem does not. A mismatch does not stop the
// scene from starting; the row becomes a PendingSystem that does nothing and shows up only in the
// pending count and names.
void RegisterModeSystems() {
    SystemRegistry::Register<GameInitSystem>("GameInitSystem");
    SystemRegistry::Register<HideAndSeek_InitSystem>("HideAndSeek_InitSystem");
    SystemRegistry::Register<HideAndSeek_ScenarioSystem>("HideAndSeek_ScenarioSystem");
    // Only the Kelto rows use this one; its hide-and-seek step is 0.
    SystemRegistry::Register<Kelto_InitSystem>("Kelto_InitSystem");
    SystemRegistry::Register<EnterRoomExitSystem>("EnterRoomExitSystem");
    SystemRegistry::Register<SetNicknameSystem>("SetNicknameSystem");
    SystemRegistry::Register<PlayerCameraRaycastSystem>("PlayerCameraRaycastSystem");
    SystemRegistry::Register<ActivationRoomExitSystem>("ActivationRoomExitSystem");
    SystemRegistry::Register<PlayerInteractionObjectSystem>("PlayerInteractionObjectSystem");
    SystemRegistry::Register<InteractionObjectHudSystem>("InteractionObjectHudSystem");
    SystemRegistry::Register<SurvivorTargetSystem>("SurvivorTargetSystem");
    SystemRegistry::Register<HideAndSeekKeyViewSystem>("HideAndSeekKeyViewSystem");
    SystemRegistry::Register<InteractionObjectOutlinesSystem>("InteractionObjectOutlinesSystem");
    SystemRegistry::Register<DangerVignetteSystem>("DangerVignetteSystem");
    SystemRegistry::Register<WaypointMarkerSystem>("WaypointMarkerSystem");
    SystemRegistry::Register<TubePortalSystem>("TubePortalSystem");
    RegisterCatalogueSystems();
    RegisterPlacingSystems();
    RegisterHazardSystems();
    RegisterPortalSystems();
    RegisterToySystems();
}

}  // namespace game
