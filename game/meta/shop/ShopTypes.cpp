/*
 * Registers the shop's components under their content names, each with its base type, and the
 * Press methods of its buttons. It also fills the ProxyUI hook, through which features open the
 * hub without including it.
 */
#include "game/meta/shop/ShopTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/shop/ProxyUI.h"
#include "game/meta/shop/RotateShopItemSystem.h"
#include "game/meta/shop/UI_ShopHub.h"

namespace game {

void RegisterShopTypes() {
    engine::RegisterComponent<ShopTabObject, engine::Component>("ShopTabObject");
    engine::RegisterComponent<UI_ShopHub, UIComponent>("UI_ShopHub");
    engine::RegisterComponent<UI_SelectShopTabButton, engine::Component>("UI_SelectShopTabButton");
    ENGINE_METHOD(UI_SelectShopTabButton, Press);
    engine::RegisterComponent<UI_SelectShopItemView, engine::Component>("UI_SelectShopItemView");
    ENGINE_METHOD(UI_SelectShopItemView, Press);
    engine::RegisterComponent<UI_BuyShopItemButton, engine::Component>("UI_BuyShopItemButton");
    ENGINE_METHOD(UI_BuyShopItemButton, Press);
    engine::RegisterComponent<UIRotateShopItem, engine::Component>("UIRotateShopItem");
    engine::RegisterComponent<OpenShopButton, engine::Component>("OpenShopButton");
    ENGINE_METHOD(OpenShopButton, Press);
    // The settings are read when the hook is called, not at registration, so the tab is whichever
    // one the settings hold at that moment.
    ProxyUI::ShowShopHud = [] { OpenShopHub(Facade::Settings().HardShopTabConfig.Get()); };
}

}  // namespace game
