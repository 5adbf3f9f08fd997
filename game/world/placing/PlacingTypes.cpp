/*
 * Registers the placing components under names equal to their class names, each with its base
 * type. ObjectPlacerController goes in as an engine::Component, the others as AEcsComponent, so a
 * changed base must be changed here too.
 */
#include "game/world/placing/PlacingTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/ObjectPlacerComponent.h"
#include "game/world/placing/PlayerObjectPlaceHelper.h"

namespace game {

void RegisterPlacingTypes() {
    using engine::RegisterComponent;
    RegisterComponent<ObjectPlaceHelper, AEcsComponent>("ObjectPlaceHelper");
    RegisterComponent<ObjectPlacerComponent, AEcsComponent>("ObjectPlacerComponent");
    RegisterComponent<ObjectPlacerController, engine::Component>("ObjectPlacerController");
    RegisterComponent<PlayerObjectPlaceHelper, AEcsComponent>("PlayerObjectPlaceHelper");
}

}  // namespace game
