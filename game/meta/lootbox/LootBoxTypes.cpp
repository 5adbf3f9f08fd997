/*
 * Makes the loot-box, shop offer, scale and object selection types known to the engine under text
 * names, together with the methods that can be reached by name. It runs straight through, with
 * each type registered before its methods are listed.
 */
#include "game/meta/lootbox/LootBoxTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/meta/lootbox/AnimateProgressBar.h"
#include "game/meta/lootbox/OpenLootBoxesButton.h"
#include "game/meta/lootbox/UIRewardPointsPanel.h"
#include "game/meta/lootbox/UIRouletteSlot.h"
#include "game/meta/lootbox/UIRouletteView.h"
#include "game/meta/lootbox/UI_LootBox.h"
#include "game/meta/lootbox/UI_Roulette.h"
#include "game/meta/selectobject/UI_SelectObject.h"
#include "game/meta/shop/ShopItemData.h"
#include "game/meta/viewactions/ScaleUpObject.h"

namespace game {

void RegisterLootBoxTypes() {
    auto& types = engine::TypeRegistry::Instance();
    // The base offer kind stands before the kind derived from it. InventoryShopItemData is the one
    // LootBoxPurchase::TryBuy accepts.
    types.Register<ShopItemData>("ShopItemData");
    types.Register<InventoryShopItemData, ShopItemData>("InventoryShopItemData");
    engine::RegisterComponent<ShopItem, engine::Component>("ShopItem");
    engine::RegisterComponent<ScaleUpObject, engine::Component>("ScaleUpObject");
    ENGINE_METHOD(ScaleUpObject, ScaleUp);
    ENGINE_METHOD(ScaleUpObject, ScaleUpAndDown);
    ENGINE_METHOD(ScaleUpObject, ClearScaleUpAndDown);
    ENGINE_METHOD(ScaleUpObject, ForceScaleUp);
    ENGINE_METHOD(ScaleUpObject, ForceScaleDown);
    // The second type is the direct base, and it matches the one AnimateProgressBar passes to
    // VisitBase; a change of base has to be made in both places.
    engine::RegisterComponent<AnimateProgressBar, ActivateView>("AnimateProgressBar");
    engine::RegisterComponent<UIRewardPointsPanel, UIPanel>("UIRewardPointsPanel");
    // UIRouletteSlot derives straight from engine::Component and its Visit lists just its own
    // fields, unlike the two panels above.
    engine::RegisterComponent<UIRouletteSlot, engine::Component>("UIRouletteSlot");
    engine::RegisterComponent<UIRouletteView, engine::Component>("UIRouletteView");
    engine::RegisterComponent<UI_BuyLootBoxButton, engine::Component>("UI_BuyLootBoxButton");
    engine::RegisterComponent<UI_LootBox, engine::Component>("UI_LootBox");
    engine::RegisterComponent<UI_Roulette, UIComponent>("UI_Roulette");
    engine::RegisterComponent<OpenLootBoxesButton, engine::Component>("OpenLootBoxesButton");
    // The macro takes the method's identifier, so renaming Press in the class means renaming it
    // here too.
    ENGINE_METHOD(OpenLootBoxesButton, Press);
    ENGINE_METHOD(UI_BuyLootBoxButton, Press);
    engine::RegisterComponent<NewSelectObjectIconView, engine::Component>("NewSelectObjectIconView");
    engine::RegisterComponent<UI_SelectObjectIcon, engine::Component>("UI_SelectObjectIcon");
    ENGINE_METHOD(UI_SelectObjectIcon, Button_OnPress);
    engine::RegisterComponent<UI_SelectObjectTab, engine::Component>("UI_SelectObjectTab");
    ENGINE_METHOD(UI_SelectObjectTab, Button_OnPress);
    engine::RegisterComponent<UI_SelectObject, UIComponent>("UI_SelectObject");
}

}  // namespace game
