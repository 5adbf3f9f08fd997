#include "game/world/catalogue/CatalogueTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/meta/rewards/RewardData.h"
#include "game/meta/shop/BuyByInventoryConfig.h"
#include "game/world/catalogue/ContentCatalogue.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/catalogue/ContentNotificationSystem.h"

namespace game {

void RegisterCatalogueTypes() {
    ENGINE_REGISTER_ROOT(ContentData);
    ENGINE_REGISTER_TYPE(ObjectPlaceContentData, ContentData);
    ENGINE_REGISTER_TYPE(WeaponContentData, ContentData);
    ENGINE_REGISTER_ROOT(LockData);
    ENGINE_REGISTER_TYPE(LockOnAdsData, LockData);
    ENGINE_REGISTER_TYPE(LockOnBuyByInventoryData, LockData);
    ENGINE_REGISTER_ROOT(RewardData);
    ENGINE_REGISTER_TYPE(BuyByInventoryConfig, engine::Asset);
    engine::RegisterComponent<ContentComponent, AEcsComponent>("ContentComponent");
    // Every game start passes here (the program's and each test's), so the sandbox screen always
    // reads the settings' catalogue unless a test puts its own in its place.
    ContentCatalogue::Install();
}

void RegisterCatalogueSystems() {
    SystemRegistry::Register<ContentNotificationSystem>("ContentNotificationSystem");
}

}  // namespace game
