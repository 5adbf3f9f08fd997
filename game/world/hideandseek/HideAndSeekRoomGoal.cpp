/*
 * Answers a goal by testing its interaction object's entity for the FinishInteractionObject
 * component.
 */
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"

#include "game/frame/ecs/EcsFactory.h"
#include "game/world/interaction/InteractionComponents.h"

namespace game {

bool InteractObjectRoomGoal::CheckIsDone() {
    return EcsFactory::Has<FinishInteractionObject>(InteractObjectEntity);
}

}  // namespace game
