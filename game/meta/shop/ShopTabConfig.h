#pragma once
/// One tab of the shop hub with its offers.
#include "engine/content/Asset.h"
#include "engine/scene/ObjRef.h"
#include "game/meta/shop/ShopItemData.h"

#include <memory>
#include <vector>

namespace game {

class ShopTabObject;

class ShopTabConfig : public engine::Asset {
public:
    /// The preview rig made for this tab; none: no preview.
    engine::ObjRef<ShopTabObject> ShopTabObjectPrefab;
    bool IsSwitchByArrows = false;
    bool IsSwitchByScroll = false;
    std::vector<std::shared_ptr<ShopItemData>> ShopItemDatas;

    template <class V>
    void Visit(V& v) {
        v("ShopTabObjectPrefab", ShopTabObjectPrefab);
        v("IsSwitchByArrows", IsSwitchByArrows);
        v("IsSwitchByScroll", IsSwitchByScroll);
        v("ShopItemDatas", ShopItemDatas);
    }
};

}  // namespace game
