#pragma once
/// Buying a loot-box offer, as the loot-box screen and the roulette both do it: pay, roll the box,
/// queue the rewards (the box with its own roll) and report the payment.
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/shop/ShopItemData.h"

#include <optional>

namespace game {

class LootBoxPurchase {
public:
    enum class Result { CannotPay, Bought };

    /// An offer that cannot be paid opens the shop hub at its hard-currency tab and changes
    /// nothing else. Otherwise the price is withdrawn, the offer's first loot box rolled and every
    /// reward queued; `roll` is the roll when the box had something to loot. Data of another kind
    /// than an inventory offer is a programming error: std::out_of_range naming "data".
    static Result TryBuy(const ShopItemData& data, std::optional<OpenLootBoxData>& roll);
};

}  // namespace game
