/*
 * Ties the content names "Portal" and "Portalable" to their classes, each registered along with
 * AEcsComponent.
 */
#include "game/world/portals/PortalTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/portals/Portal.h"

namespace game {

void RegisterPortalTypes() {
    using engine::RegisterComponent;
    RegisterComponent<Portal, AEcsComponent>("Portal");
    RegisterComponent<Portalable, AEcsComponent>("Portalable");
}

}  // namespace game
