/*
 * Makes both movers loadable from content by name, under their common base, so a reference to
 * AMoveAgent can hold either.
 */
#include "game/characters/ai/MoveAgentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/ai/MoveAgent.h"
#include "game/characters/ai/MoveAgentSpace.h"

namespace game {

void RegisterMoveAgentTypes() {
    engine::RegisterComponent<MoveAgent, AMoveAgent>("MoveAgent");
    engine::RegisterComponent<MoveAgentSpace, AMoveAgent>("MoveAgentSpace");
}

}  // namespace game
