/*
 * Ties the toy components to the names that content gives as "$type", and registers one entity
 * record for dumps.
 */
#include "game/world/toys/ToyTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/toys/Balloon.h"
#include "game/world/toys/BlackHole.h"
#include "game/world/toys/ToySystems.h"

namespace game {

void RegisterToyTypes() {
    using engine::RegisterComponent;
    // Changing one of these strings would orphan content that still uses the old name.
    RegisterComponent<Balloon, AEcsComponent>("Balloon");
    RegisterComponent<BlackHole, AEcsComponent>("BlackHole");
    RegisterComponent<IgnoreBlackHole>("IgnoreBlackHole");
    RegisterComponent<GlimmetTag>("GlimmetTag");
    // Entity records with data, so that dumps show their values.
    using InBlackHoleData = BlackHoleSystem::InBlackHoleData;
    ENGINE_REGISTER_ROOT(InBlackHoleData);
}

}  // namespace game
