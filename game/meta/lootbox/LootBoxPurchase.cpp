/*
 * Turns one offer into a payment, a roll and queued rewards, in that order. The offer's
 * configuration and its box are shared between purchases, so the roll is moved into a private copy
 * before queueing.
 */
#include "game/meta/lootbox/LootBoxPurchase.h"

#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/meta/shop/ProxyUI.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <stdexcept>

namespace game {

LootBoxPurchase::Result LootBoxPurchase::TryBuy(const ShopItemData& data,
                                                std::optional<OpenLootBoxData>& roll) {
    roll.reset();
    const auto* offer = dynamic_cast<const InventoryShopItemData*>(&data);
    if (!offer) throw std::out_of_range("data");
    // Tested before the withdrawal, which itself refuses nothing.
    if (!offer->CanBuy()) {
        ProxyUI::ShowShopHudOnHardTab();
        return Result::CannotPay;
    }
    BuyByInventoryConfig& config = *offer->Config.Get();
    ProxyInventory::Withdraw(config.Price);

    // A copy of the list: replacing the box in it leaves the offer's own rewards intact for the
    // next purchase.
    RewardList queued = config.Rewards;
    OpenLootBox* box = nullptr;
    if (ProxyReward::TryGetRewardData(config.Rewards, box)) {
        box->Prepare();
        if (box->Data()) {
            // Copied for the caller before TakeRoll below empties the box's own roll.
            roll = *box->Data();
            // The queue gets a copy holding this roll: a second purchase before the grant rolls
            // the shared box again and must not take this roll's place.
            for (auto& reward : queued)
                if (reward.get() == box) {
                    reward = box->TakeRoll();
                    break;
                }
        }
    }
    ProxyReward::AddEvents(queued);

    std::string ids;
    // Ids are joined for the report, "a" and "b" as "a;b"; null rewards are left out.
    for (const auto& reward : config.Rewards)
        if (reward) ids += (ids.empty() ? "" : ";") + reward->ItemId();
    ProxyAnalytics::TryHardCurrencyPay(config.Price, ids, "");
    return Result::Bought;
}

}  // namespace game
