/*
 * Connects the game to the engine: types are registered first, then systems, then two callbacks,
 * one for scene dumps and one for start-up. LoadContentTables is not part of InstallGame and needs
 * its own call.
 */
#include "game/GameModule.h"

#include "engine/app/Application.h"
#include "engine/app/SceneDump.h"
#include "game/GameSystems.h"
#include "game/characters/CharacterTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/frame/Facade.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/startup/Startup.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/MetaTypes.h"
#include "game/services/rateus/RateUsTypes.h"
#include "game/world/modes/ModeTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterCharacterTypes();
    RegisterCombatTypes();
    RegisterMetaTypes();
    RegisterModeTypes();
    RegisterRateUsTypes();
}

void LoadContentTables() {
    PhysicsLayers::LoadFromContent();
}

void InstallSceneDumpWorld() {
    engine::SetSceneDumpWorldProvider([]() -> std::shared_ptr<engine::EcsWorld> {
        // Looked up on each call instead of captured at install time, so a dump gets the world
        // current at that moment, or null while there is no shared data.
        const auto& shared = Facade::SharedData;
        return shared ? shared->World : nullptr;
    });
}

void InstallGame() {
    RegisterGameTypes();
    RegisterGameSystems();
    InstallSceneDumpWorld();
    engine::Application::AddStartupHook(&LoadingManager::Initialization);
}

}  // namespace game
