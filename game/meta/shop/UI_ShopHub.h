#pragma once
/// The shop hub popup: a row of tabs; a tab shows its offers one at a time as a turning model
/// drawn by its preview rig, switched by arrows or a list, with a buy button for the current one.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/shop/ShopHubButtons.h"
#include "game/meta/shop/ShopTabObject.h"

#include <vector>

namespace game {

class UI_ShopHub : public UIComponent {
public:
    engine::ObjRef<engine::Button> _backButton;
    std::vector<engine::ObjRef<UI_SelectShopTabButton>> _shopTabButtons;
    engine::ObjRef<engine::Button> _leftArrowButton;
    engine::ObjRef<engine::Button> _rightArrowButton;
    engine::ObjRef<UI_BuyShopItemButton> _inventoryButton;
    engine::ObjRef<engine::Transform> _shopItemScrollViewParent;
    engine::ObjRef<UI_SelectShopItemView> _selectShopItemViewPrefab;
    engine::ObjRef<engine::RawImage> _rawImage;

    template <class V>
    void Visit(V& v) {
        v("_backButton", _backButton);
        v("_shopTabButtons", _shopTabButtons);
        v("_leftArrowButton", _leftArrowButton);
        v("_rightArrowButton", _rightArrowButton);
        v("_inventoryButton", _inventoryButton);
        v("_shopItemScrollViewParent", _shopItemScrollViewParent);
        v("_selectShopItemViewPrefab", _selectShopItemViewPrefab);
        v("_rawImage", _rawImage);
    }

    bool IsPopup() const override { return true; }
    /// Wires the buttons and opens the start tab when a tab button holds it, else the first
    /// button's tab.
    void Start() override;
    void OnHide() override;
    void OnDestroy() override;

    /// The tab to open at; read when the hub starts (set it between Get and Show).
    void SetContent(ShopTabConfig* config) { _startShopTabConfig = config; }
    void SelectTab(ShopTabConfig* config);
    void CreateScrollView(const ShopTabConfig* config);
    void OnLeftArrowClicked();
    void OnRightArrowClicked();
    void OnScrollItemClicked(const std::shared_ptr<ShopItemData>& data);
    void OnShopDataUpdated(const std::shared_ptr<ShopItemData>& data);
    /// An inventory-paid offer goes to TryBuyInventory; another kind is a programming error.
    void OnBuyClicked(const std::shared_ptr<ShopItemData>& data);
    void TryBuyInventory(const InventoryShopItemData& offer);

    ShopTabObject* CurrentShopTabObject() const { return _shopTabObject.Get(); }
    const std::vector<engine::ObjRef<UI_SelectShopItemView>>& SelectShopItemViews() const {
        return _selectShopItemViews;
    }

    /// The payment's title: each reward's titles run together, ";" between rewards.
    static std::string TitlesText(const RewardList& rewards);

private:
    void DestroyShopTabObject();
    void UpdateScrollMarks();

    engine::ObjRef<ShopTabObject> _shopTabObject;
    std::vector<engine::ObjRef<UI_SelectShopItemView>> _selectShopItemViews;
    ShopTabConfig* _startShopTabConfig = nullptr;
    engine::ListenerList<>::Token _backToken = 0;
    engine::ListenerList<>::Token _leftToken = 0;
    engine::ListenerList<>::Token _rightToken = 0;
};

/// A button of a screen that opens the shop hub at its tab.
class OpenShopButton : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;
    engine::AssetRef<ShopTabConfig> _config;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_config", _config);
    }

    void Start() override;
    void OnDestroy() override;
    void Press();

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

/// Gets the hub, sets its start tab and shows it.
void OpenShopHub(ShopTabConfig* startTab);

}  // namespace game
