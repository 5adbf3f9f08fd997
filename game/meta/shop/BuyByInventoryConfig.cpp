/*
 * Works out for one offer its price label, whether the inventory covers the price and whether the
 * rewards are held. Each answer is computed afresh from Price and Rewards, with nothing cached.
 */
#include "game/meta/shop/BuyByInventoryConfig.h"

#include "engine/core/Log.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/WeaponRewards.h"

#include <set>

namespace game {

std::string BuyByInventoryConfig::GetPriceText() const {
    std::string text;
    for (const ItemData& item : Price) text += item.ToStringWithIcon("");
    return text;
}

bool BuyByInventoryConfig::CanBuy() const {
    return ProxyInventory::HasEnough(Price);
}

bool BuyByInventoryConfig::IsBought() const {
    // The first empty or unheld reward settles the answer as not bought.
    for (const auto& reward : Rewards)
        if (!reward || !reward->Has()) return false;
    return true;
}

bool BuyByInventoryConfig::Validate(std::string_view prefix) const {
    bool ok = true;
    // Items are compared by the address of their ItemConfig. With one item priced at 3 and again
    // at 5, an inventory of 5 would pass both separate tests although 8 are asked.
    std::set<const ItemConfig*> seen;
    for (const ItemData& item : Price) {
        const ItemConfig* config = item.Config.Get();
        if (!config) {
            engine::Log::Error("{} a price item names no ItemConfig", prefix);
            ok = false;
        } else if (!seen.insert(config).second) {
            engine::Log::Error("{} the price holds the item \"{}\" twice", prefix, config->Id);
            ok = false;
        }
    }
    for (const auto& reward : Rewards) {
        if (!reward) {
            engine::Log::Error("{} a reward is empty", prefix);
            ok = false;
        } else if (dynamic_cast<const GiveWeapon*>(reward.get())) {
            engine::Log::Error("{} a GiveWeapon reward grants nothing when bought; use GiveOwnedWeapon",
                               prefix);
            ok = false;
        }
    }
    return ok;
}

}  // namespace game
