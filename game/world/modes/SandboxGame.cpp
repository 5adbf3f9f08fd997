/*
 * Sets up a sandbox scene: shared data, the game entity, the map entry and the pipeline. It also
 * resolves the object chosen for placing, falling back to a replaceable source.
 */
#include "game/world/modes/SandboxGame.h"

#include "engine/core/Log.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/modes/SandboxPipeline.h"

#include <stdexcept>

namespace game {

ObjectPlaceHelper* CatalogueDefaultSelectObject() {
    const ContentsConfig* contents = AssetsManager::Settings().ContentsConfig.Get();
    return contents ? contents->DefaultSelectObject.Get() : nullptr;
}

// May be replaced or set to null; SelectedObject then gets no default.
SandboxSharedData::DefaultSelectObjectSource SandboxSharedData::DefaultSelectObject =
    &CatalogueDefaultSelectObject;

// A default that is found is stored, so later calls return it without asking the source. If the
// source gives null, the next call asks again.
ObjectPlaceHelper* SandboxSharedData::SelectedObject() {
    if (ObjectPlaceHelper* selected = _selectedObject.Get()) return selected;
    _selectedObject = DefaultSelectObject ? DefaultSelectObject() : nullptr;
    return _selectedObject.Get();
}

// Asks only for the base ASharedData, since the map entry is all it writes there.
void GameInitSystem::Init(engine::EcsSystems& systems) {
    auto* shared = systems.GetShared<ASharedData>();
    if (!shared) throw std::logic_error("GameInitSystem: the shared data is not an ASharedData");
    engine::EcsWorld& world = systems.GetWorld();
    _games = &world.GetPool<GameComponent>();
    _games->Add(world.NewEntity());
    shared->CurrentMapConfig = AssetsManager::Settings().GetCurrentMapConfig();
}

std::shared_ptr<ASharedData> SandboxGame::CreateSharedData(std::shared_ptr<engine::EcsWorld> world) {
    auto shared = std::make_shared<SandboxSharedData>();
    shared->World = std::move(world);
    shared->SceneData = _sceneData;
    shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
    return shared;
}

// Needs _sharedData first, because the rows use its event bus.
void SandboxGame::SetupSystems() {
    _pipeline = BuildPipeline("SandboxGame", SandboxPipelineRows(), *_updateSystems, *_sharedData->EventsBus);
    // The fixed-step set stays empty and gets no injected object.
    if (SandboxSceneData* sceneData = _sceneData.Get())
        _updateSystems->Inject(sceneData);
    else
        engine::Log::Error("SandboxGame: no SandboxSceneData is set");
}

}  // namespace game
