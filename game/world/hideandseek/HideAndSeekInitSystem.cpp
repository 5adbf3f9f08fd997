#include "game/world/hideandseek/HideAndSeekInitSystem.h"

#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/modes/CurrentMap.h"

#include <stdexcept>

namespace game {

void HideAndSeek_InitSystem::Init(engine::EcsSystems& systems) {
    auto* shared = systems.GetShared<HideAndSeekSharedData>();
    if (!shared)
        throw std::logic_error("HideAndSeek_InitSystem: the shared data is not a HideAndSeekSharedData");
    shared->CurrentMapConfig = LookUpCurrentMapConfig();
}

}  // namespace game
