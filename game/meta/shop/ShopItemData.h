#pragma once
/// An offer of the shop hub, the loot-box screen and the catalogue's price locks, and its kind
/// paid with inventory items.
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/meta/shop/BuyByInventoryConfig.h"

#include <string>

namespace game {

/// Marks the model that the shop hub previews for an offer.
class ShopItem : public engine::Component {};

class ShopItemData {
public:
    virtual ~ShopItemData() = default;

    engine::ObjRef<ShopItem> ShopItemPrefab;
    engine::Sprite Icon;
    std::string Title;

    virtual std::string GetPriceText() const = 0;
    virtual bool CanBuy() const = 0;
    virtual bool IsBought() const = 0;
    virtual std::string GetDescriptionText() const = 0;

    template <class V>
    void Visit(V& v) {
        v("ShopItemPrefab", ShopItemPrefab);
        v("Icon", Icon);
        v("Title", Title);
    }
};

/// Paid with inventory items: everything comes from its offer; without one it costs nothing,
/// cannot be bought and counts as bought.
class InventoryShopItemData : public ShopItemData {
public:
    engine::AssetRef<BuyByInventoryConfig> Config;

    std::string GetPriceText() const override { return Config ? Config->GetPriceText() : std::string(); }
    bool CanBuy() const override { return Config && Config->CanBuy(); }
    bool IsBought() const override { return !Config || Config->IsBought(); }
    std::string GetDescriptionText() const override { return Config ? Config->Description : std::string(); }

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<ShopItemData>(v, *this);
        v("Config", Config);
    }
};

}  // namespace game
