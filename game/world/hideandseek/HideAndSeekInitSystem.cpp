/*
 * Fetches the pipeline's shared data, throws when it has another type, and puts the current map's
 * config from the settings into it for later systems.
 */
#include "game/world/hideandseek/HideAndSeekInitSystem.h"

#include "game/frame/settings/AssetsManager.h"
#include "game/world/hideandseek/HideAndSeekData.h"

#include <stdexcept>

namespace game {

void HideAndSeek_InitSystem::Init(engine::EcsSystems& systems) {
    auto* shared = systems.GetShared<HideAndSeekSharedData>();
    if (!shared)
        throw std::logic_error("HideAndSeek_InitSystem: the shared data is not a HideAndSeekSharedData");
    shared->CurrentMapConfig = AssetsManager::Settings().GetCurrentMapConfig();
}

}  // namespace game
