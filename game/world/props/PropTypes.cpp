/*
 * Ties each prop class to the name that content uses for it; escalator_control keeps its
 * lower-case spelling there.
 */
#include "game/world/props/PropTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/props/AsteroidRotation.h"
#include "game/world/props/EscalatorControl.h"
#include "game/world/props/GameMasterRope.h"

namespace game {

void RegisterPropTypes() {
    engine::RegisterComponent<escalator_control>("escalator_control");
    engine::RegisterComponent<AsteroidRotation>("AsteroidRotation");
    engine::RegisterComponent<GameMasterRope>("GameMasterRope");
}

}  // namespace game
