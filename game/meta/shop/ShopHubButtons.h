#pragma once
/// The shop hub's small widgets: a tab button, an entry of the offer list and the buy button of
/// the current offer. The list entry and the buy button refresh whenever rewards are granted.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/meta/shop/ShopTabConfig.h"

#include <functional>
#include <memory>

namespace game {

class UI_SelectShopTabButton : public engine::Component {
public:
    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::GameObject> _selectView;
    engine::AssetRef<ShopTabConfig> _config;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_selectView", _selectView);
        v("_config", _config);
    }

    /// Set by the hub: what a press does with this tab.
    std::function<void(ShopTabConfig*)> _onButtonClicked;

    void Start() override;
    void OnDestroy() override;
    void Press();
    void UpdateView(bool isSelect);

private:
    engine::ListenerList<>::Token _clickToken = 0;
};

class UI_SelectShopItemView : public engine::Component {
public:
    using Handler = std::function<void(const std::shared_ptr<ShopItemData>&)>;

    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::Image> _icon;
    engine::ObjRef<engine::Text> _priceText;
    engine::ObjRef<engine::Text> _titleText;
    engine::ObjRef<engine::Text> _descriptionText;
    engine::ObjRef<engine::GameObject> _boughtView;
    engine::ObjRef<engine::GameObject> _selectView;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_icon", _icon);
        v("_priceText", _priceText);
        v("_titleText", _titleText);
        v("_descriptionText", _descriptionText);
        v("_boughtView", _boughtView);
        v("_selectView", _selectView);
    }

    void Awake() override;
    void OnDestroy() override;
    /// Keeps the offer, the press handler and the mark, then refreshes.
    void SetContent(std::shared_ptr<ShopItemData> data, Handler onButtonClicked, bool isSelect);
    void SetIsSelect(bool isSelect);
    void UpdateView();
    void Press();

    const std::shared_ptr<ShopItemData>& Data() const { return _data; }
    bool IsSelect() const { return _isSelect; }

private:
    std::shared_ptr<ShopItemData> _data;
    Handler _onButtonClicked;
    bool _isSelect = false;
    engine::ListenerList<>::Token _clickToken = 0;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

class UI_BuyShopItemButton : public engine::Component {
public:
    using Handler = std::function<void(const std::shared_ptr<ShopItemData>&)>;

    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::Text> _priceText;
    engine::ObjRef<engine::GameObject> _canBuyView;
    engine::ObjRef<engine::GameObject> _boughtView;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_priceText", _priceText);
        v("_canBuyView", _canBuyView);
        v("_boughtView", _boughtView);
    }

    void Awake() override;
    void OnDestroy() override;
    void SetContent(std::shared_ptr<ShopItemData> data, Handler onButtonClicked);
    /// Price text; can-buy view and the button's interactability exactly when it can be paid;
    /// bought view exactly when bought.
    void UpdateView();
    void Press();

    const std::shared_ptr<ShopItemData>& Data() const { return _data; }

private:
    std::shared_ptr<ShopItemData> _data;
    Handler _onButtonClicked;
    engine::ListenerList<>::Token _clickToken = 0;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace game
