/*
 * Supplies the hide-and-seek scene's shared data and fills its update system set from the mode's
 * row table. SetupSystems takes the event bus out of _sharedData, so the shared data must exist
 * before it runs.
 */
#include "game/world/modes/HideAndSeekGame.h"

#include "engine/core/Log.h"
#include "game/world/modes/HideAndSeekPipeline.h"

namespace game {

std::shared_ptr<ASharedData> HideAndSeekGame::CreateSharedData(std::shared_ptr<engine::EcsWorld> world) {
    auto shared = std::make_shared<HideAndSeekSharedData>();
    shared->World = std::move(world);
    shared->SceneData = _sceneData;
    shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
    return shared;
}

// Without scene data the rows are still added; only the injection is skipped.
void HideAndSeekGame::SetupSystems() {
    _pipeline =
        BuildPipeline("HideAndSeekGame", HideAndSeekPipelineRows(), *_updateSystems, *_sharedData->EventsBus);
    // The fixed-step set stays empty and gets no injected object.
    if (HideAndSeekSceneData* sceneData = _sceneData.Get())
        _updateSystems->Inject(sceneData);
    else
        engine::Log::Error("HideAndSeekGame: no HideAndSeekSceneData is set");
}

}  // namespace game
