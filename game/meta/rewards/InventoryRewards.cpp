/*
 * Describes and grants a list of inventory items. Titles and Icons each yield one entry per item
 * in list order, so they stay paired by position even where an item has no config. Granting passes
 * the items one by one to ProxyInventory and also reports those of the hard currency to analytics.
 */
#include "game/meta/rewards/InventoryRewards.h"

#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Culture.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <fmt/core.h>

namespace game {

namespace {

// A count as "{0}" writes it: the shortest text that reads back, in the culture's decimals.
std::string CountText(double count) {
    // With a comma as the culture's separator 2.5 becomes "2,5"; 5 has no dot and stays "5".
    std::string text = fmt::format("{}", count);
    const std::string& separator = CultureInfo::Current().DecimalSeparator;
    if (const size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

}  // namespace

// An item without a config still gets its separator, so a list whose middle item lacks one reads
// "a;;c".
std::string GiveInventoryItems::ItemId() const {
    std::string ids;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (i > 0) ids += ";";
        if (const ItemConfig* config = Items[i].ConfigOrReport()) ids += config->Id;
    }
    return ids;
}

std::vector<std::string> GiveInventoryItems::Titles() const {
    std::vector<std::string> titles;
    for (const ItemData& item : Items) titles.push_back(CountText(item.Count));
    return titles;
}

std::vector<engine::Sprite> GiveInventoryItems::Icons() const {
    std::vector<engine::Sprite> icons;
    for (const ItemData& item : Items) {
        const ItemConfig* config = item.ConfigOrReport();
        icons.push_back(config ? config->Sprite : engine::Sprite{});
    }
    return icons;
}

void GiveInventoryItems::GiveReward() {
    const ItemConfig* hard = Facade::Settings().HardItemConfig.Get();
    for (const ItemData& item : Items) {
        ProxyInventory::AddToItem(item);
        const ItemConfig* config = item.Config.Get();
        // The null test keeps an item without a config from matching a hard currency that is
        // itself unset.
        if (config && config == hard) ProxyAnalytics::HardCurrencyEarn(From, item.Count);
    }
}

}  // namespace game
