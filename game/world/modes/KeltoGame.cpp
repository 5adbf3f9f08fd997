/*
 * Sets up the Kelto scene: its shared data, its update systems from the shared outline's Kelto
 * rows, and an initialisation step that stores the map entry.
 */
#include "game/world/modes/KeltoGame.h"

#include "engine/core/Log.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/HideAndSeekPipeline.h"

#include <stdexcept>

namespace game {

// The type asked for here has to match the one Kelto_Game::CreateSharedData makes; a null result
// throws instead of leaving the map unset.
void Kelto_InitSystem::Init(engine::EcsSystems& systems) {
    auto* shared = systems.GetShared<Kelto_SharedData>();
    if (!shared) throw std::logic_error("Kelto_InitSystem: the shared data is not a Kelto_SharedData");
    shared->CurrentMapConfig = AssetsManager::Settings().GetCurrentMapConfig();
}

std::shared_ptr<ASharedData> Kelto_Game::CreateSharedData(std::shared_ptr<engine::EcsWorld> world) {
    auto shared = std::make_shared<Kelto_SharedData>();
    shared->World = std::move(world);
    shared->SceneData = _sceneData;
    shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
    return shared;
}

// Needs _sharedData already filled, since the rows are built against its event bus.
void Kelto_Game::SetupSystems() {
    _pipeline = BuildPipeline("Kelto_Game", KeltoPipelineRows(), *_updateSystems, *_sharedData->EventsBus);
    // The fixed-step set stays empty and gets no injected object.
    if (Kelto_SceneData* sceneData = _sceneData.Get())
        _updateSystems->Inject(sceneData);
    else
        engine::Log::Error("Kelto_Game: no Kelto_SceneData is set");
}

}  // namespace game
