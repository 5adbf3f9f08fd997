#include "game/GameModule.h"

#include "engine/app/Application.h"
#include "game/GameSystems.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/startup/Startup.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/world/modes/ModeTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterModeTypes();
}

void LoadContentTables() { PhysicsLayers::LoadFromContent(); }

void InstallGame() {
    RegisterGameTypes();
    RegisterGameSystems();
    engine::Application::AddStartupHook(&LoadingManager::Initialization);
}

}  // namespace game
