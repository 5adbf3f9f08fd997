#include "game/frame/FrameTypes.h"

#include "engine/content/ContentTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/conditions/Condition.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/UtilsTypes.h"

namespace game {

void RegisterFrameTypes() {
    engine::RegisterContentTypes();
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<MapConfig, engine::Asset>("MapConfig");
    registry.Register<MapsConfig, engine::Asset>("MapsConfig");
    registry.Register<GameSettings, engine::Asset>("GameSettings");
    RegisterUtilsTypes();
    RegisterConditionTypes();
}

}  // namespace game
