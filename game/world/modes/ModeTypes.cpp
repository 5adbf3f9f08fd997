#include "game/world/modes/ModeTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/modes/HideAndSeekGame.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"

namespace game {

void RegisterModeTypes() {
    using engine::RegisterComponent;
    RegisterComponent<SandboxSceneData, ASceneData>("SandboxSceneData");
    RegisterComponent<HideAndSeekSceneData, ASceneData>("HideAndSeekSceneData");
    RegisterComponent<Kelto_SceneData, ASceneData>("Kelto_SceneData");
    RegisterComponent<SandboxGame, AGame>("SandboxGame");
    RegisterComponent<HideAndSeekGame, AGame>("HideAndSeekGame");
    RegisterComponent<Kelto_Game, AGame>("Kelto_Game");
    RegisterComponent<ObjectPlaceHelper, AEcsComponent>("ObjectPlaceHelper");
}

}  // namespace game
