#pragma once
/// An offer paid with inventory items: what it costs and what it gives.
#include "engine/content/Asset.h"
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/rewards/RewardData.h"

#include <string>
#include <vector>

namespace game {

class BuyByInventoryConfig : public engine::Asset {
public:
    std::string Description;
    std::vector<ItemData> Price;
    RewardList Rewards;

    /// Each price item's inline icon and short count, run together without separators.
    std::string GetPriceText() const;
    /// The inventory covers the whole price.
    bool CanBuy() const;
    /// Every reward is held already (an offer that gives nothing counts as bought).
    bool IsBought() const;
    /// The same item twice in the price (each amount is tested alone, so the sum is never
    /// checked), and a weapon reward (queued, it grants nothing) are content mistakes.
    bool Validate(std::string_view prefix) const override;

    template <class V>
    void Visit(V& v) {
        v("Description", Description);
        v("Price", Price);
        v("Rewards", Rewards);
    }
};

}  // namespace game
