/*
 * Puts the two entity systems into SystemRegistry; a second call throws, since names must be
 * unique.
 */
#include "game/frame/ecs/FrameSystems.h"

#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

void RegisterFrameSystems() {
    SystemRegistry::Register<GameObjectDestroySystem>("GameObjectDestroySystem");
    SystemRegistry::Register<TimerSystem>("TimerSystem");
}

}  // namespace game
