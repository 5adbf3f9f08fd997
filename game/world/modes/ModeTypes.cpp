/*
 * Registers the scene components of the modes under fixed names: scene data, game entries,
 * interface parts, rooms and interaction objects. Further groups, such as hazards, portals and
 * toys, are registered through their own functions, called from here, so one call to
 * RegisterModeTypes covers them all.
 */
#include "game/world/modes/ModeTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/catalogue/CatalogueTypes.h"
#include "game/world/hazards/HazardTypes.h"
#include "game/world/hideandseek/DangerVignette.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"
#include "game/world/hideandseek/NicknameComponent.h"
#include "game/world/hideandseek/Room.h"
#include "game/world/hideandseek/SurvivorComponent.h"
#include "game/world/hideandseek/SurvivorMoveSpeedFix.h"
#include "game/world/hideandseek/UI_HS_EndGame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"
#include "game/world/hideandseek/UI_HS_SelectGame.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionObject.h"
#include "game/world/interaction/InteractionObjectHud.h"
#include "game/world/modes/HideAndSeekGame.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/KeltoPlayerSpawn.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/PlacingTypes.h"
#include "game/world/portals/PortalTypes.h"
#include "game/world/props/PropTypes.h"
#include "game/world/toys/ToyTypes.h"
#include "game/world/tubes/TubePortal.h"

namespace game {

// The quoted name is separate from the C++ name: renaming a class leaves the registered name as it
// was, while editing the string changes the name the type is registered under.
void RegisterModeTypes() {
    using engine::RegisterComponent;
    // The second template argument names a base class, here ASceneData, from which each mode's
    // scene data derives.
    RegisterComponent<SandboxSceneData, ASceneData>("SandboxSceneData");
    RegisterComponent<HideAndSeekSceneData, ASceneData>("HideAndSeekSceneData");
    RegisterComponent<Kelto_SceneData, ASceneData>("Kelto_SceneData");
    // Each game entry holds a reference to the scene data type of its own mode, so the entry and
    // its data type are registered as a pair: SandboxGame with SandboxSceneData, and likewise for
    // the other two modes.
    RegisterComponent<SandboxGame, AGame>("SandboxGame");
    RegisterComponent<HideAndSeekGame, AGame>("HideAndSeekGame");
    RegisterComponent<Kelto_Game, AGame>("Kelto_Game");
    // Derives directly from engine::Component, so no base is named.
    RegisterComponent<KeltoPlayerSpawn>("KeltoPlayerSpawn");
    RegisterComponent<UI_HS_Ingame, UIComponent>("UI_HS_Ingame");
    RegisterComponent<UI_HS_SelectGame, UIComponent>("UI_HS_SelectGame");
    RegisterComponent<DangerVignette>("DangerVignette");
    RegisterComponent<HideAndSeekRoomGoalCell>("HideAndSeekRoomGoalCell");
    RegisterComponent<CompleteViewRoomCell>("CompleteViewRoomCell");
    RegisterComponent<RoomCell>("RoomCell");
    RegisterComponent<HideAndSeekChapterCell>("HideAndSeekChapterCell");
    RegisterComponent<HideAndSeekRoomGoalsHud>("HideAndSeekRoomGoalsHud");
    RegisterComponent<SurvivorInfoCell>("SurvivorInfoCell");
    RegisterComponent<SurvivorInfosPanel>("SurvivorInfosPanel");
    // Names AEcsComponent as its base, as do SurvivorComponent, HideAndSeekRoomExit,
    // InteractionObject and NicknameComponent below.
    RegisterComponent<TubePortal, AEcsComponent>("TubePortal");
    RegisterComponent<UI_HS_EndGame, UIComponent>("UI_HS_EndGame");
    RegisterComponent<UI_HS_MonsterEndGamePanel>("UI_HS_MonsterEndGamePanel");
    RegisterComponent<UI_HS_SurvivorEndGamePanel>("UI_HS_SurvivorEndGamePanel");
    RegisterComponent<Room>("Room");
    RegisterComponent<SurvivorComponent, AEcsComponent>("SurvivorComponent");
    RegisterComponent<HideAndSeekRoomExit, AEcsComponent>("HideAndSeekRoomExit");
    RegisterComponent<HideAndSeekRoomExitCollider>("HideAndSeekRoomExitCollider");
    RegisterComponent<InteractionObject, AEcsComponent>("InteractionObject");
    RegisterComponent<InteractionObjectHud>("InteractionObjectHud");
    RegisterComponent<NicknameComponent, AEcsComponent>("NicknameComponent");
    RegisterComponent<SurvivorMoveSpeedFix>("SurvivorMoveSpeedFix");
    // A new type of one of these groups belongs in the group's own function, not in the list
    // above.
    RegisterCatalogueTypes();
    RegisterPlacingTypes();
    RegisterPropTypes();
    RegisterHazardTypes();
    RegisterPortalTypes();
    RegisterToyTypes();
    // Entity components with data, so that dumps show their values.
    ENGINE_REGISTER_ROOT(InteractionObjectProgress);
}

}  // namespace game
