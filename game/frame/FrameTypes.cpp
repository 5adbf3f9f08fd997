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
    registry.Register<CheatsSettings, engine::Asset>("CheatsSettings");
    registry.Register<WeaponConfig, engine::Asset>("WeaponConfig");
    registry.Register<WeaponsConfig, engine::Asset>("WeaponsConfig");
    registry.Register<ItemConfig, engine::Asset>("ItemConfig");
    // Configurations whose fields arrive with their features; registered now so that content can
    // already name them.
    registry.Register<ContentsConfig, engine::Asset>("ContentsConfig");
    registry.Register<PlayerConfig, engine::Asset>("PlayerConfig");
    registry.Register<StatsConfig, engine::Asset>("StatsConfig");
    registry.Register<RagdollConfig, engine::Asset>("RagdollConfig");
    registry.Register<HideAndSeekConfig, engine::Asset>("HideAndSeekConfig");
    registry.Register<AudioConfig, engine::Asset>("AudioConfig");
    registry.Register<AdsSettings, engine::Asset>("AdsSettings");
    registry.Register<AnalyticsSettings, engine::Asset>("AnalyticsSettings");
    registry.Register<PetSpawnConfig, engine::Asset>("PetSpawnConfig");
    registry.Register<ShopTabConfig, engine::Asset>("ShopTabConfig");
    RegisterUtilsTypes();
    RegisterConditionTypes();
}

}  // namespace game
