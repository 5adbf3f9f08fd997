#include "game/GameModule.h"

#include "engine/app/Application.h"
#include "game/GameSystems.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/startup/Startup.h"

namespace game {

void InstallGame() {
    RegisterFrameTypes();
    RegisterGameSystems();
    engine::Application::AddStartupHook(&LoadingManager::Initialization);
}

}  // namespace game
