#pragma once
/// An offer paid with inventory items: what it costs and what it gives.
#include "engine/content/Asset.h"
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/rewards/RewardData.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// The price test, the payment and the bought state arrive with the shop.
class BuyByInventoryConfig : public engine::Asset {
public:
    std::string Description;
    std::vector<ItemData> Price;
    std::vector<std::unique_ptr<RewardData>> Rewards;

    template <class V>
    void Visit(V& v) {
        v("Description", Description);
        v("Price", Price);
        v("Rewards", Rewards);
    }
};

}  // namespace game
