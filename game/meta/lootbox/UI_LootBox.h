#pragma once
/// One loot-box offer on the loot-box screen, and the buy button that the screen and the roulette
/// share: its price while not bought, its bought mark once bought.
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/meta/shop/ShopItemData.h"

#include <functional>
#include <memory>

namespace game {

class UI_BuyLootBoxButton : public engine::Component {
public:
    using BuyHandler = std::function<void(ShopItemData&)>;

    engine::ObjRef<engine::Button> _button;
    engine::ObjRef<engine::Text> _priceText;
    engine::ObjRef<engine::GameObject> _notBoughtView;
    engine::ObjRef<engine::GameObject> _boughtView;

    template <class V>
    void Visit(V& v) {
        v("_button", _button);
        v("_priceText", _priceText);
        v("_notBoughtView", _notBoughtView);
        v("_boughtView", _boughtView);
    }

    void Awake() override;
    void OnDestroy() override;

    /// The offer and what a press does with it; then a refresh.
    void SetContent(std::shared_ptr<ShopItemData> data, BuyHandler onButtonClicked);
    void UpdateView();
    /// What a press does: the handler with the offer.
    void Press();

private:
    std::shared_ptr<ShopItemData> _data;
    BuyHandler _onButtonClicked;
    engine::ListenerList<>::Token _clickToken = 0;
};

class UI_LootBox : public engine::Component {
public:
    std::shared_ptr<ShopItemData> _data;
    engine::ObjRef<engine::Text> _title;
    engine::ObjRef<UI_BuyLootBoxButton> _button;

    template <class V>
    void Visit(V& v) {
        v("_data", _data);
        v("_title", _title);
        v("_button", _button);
    }

    void SetContent(UI_BuyLootBoxButton::BuyHandler onBuy);
    /// The title; the entry shows only while its offer is not bought.
    void UpdateView();
    bool IsBought() const { return !_data || _data->IsBought(); }
};

}  // namespace game
