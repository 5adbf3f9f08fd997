/*
 * Enters the physics layer table in the type registry as an asset type.
 */
#include "game/frame/utils/UtilsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/frame/utils/PhysicsLayers.h"

namespace game {

void RegisterUtilsTypes() {
    engine::TypeRegistry::Instance().Register<PhysicsLayers, engine::Asset>("PhysicsLayers");
}

}  // namespace game
