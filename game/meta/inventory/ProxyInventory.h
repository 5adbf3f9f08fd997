#pragma once
/// Every change of the player's items and currencies goes through here; the counts live in the
/// game state's InventoryState.
#include "engine/scene/ListenerList.h"
#include "game/meta/inventory/ItemConfig.h"

#include <string>
#include <vector>

namespace game {

class ProxyInventory {
public:
    /// Raised after every change with the item id and the change applied (not the new total).
    /// Listeners added or removed while it is raised are safe (a panel made or destroyed inside).
    static inline engine::ListenerList<const std::string&, double> OnInventoryChanged;

    /// Adds the count, truncated toward zero (2.7 adds 2, -2.7 removes 2), then raises the event.
    /// A count that is not a finite number changes nothing (one error line).
    static void AddToItem(const std::string& itemId, double count);
    /// As above for the item's id; an amount of no item is skipped (one error line).
    static void AddToItem(const ItemData& data);
    /// Removes each amount in order. It never refuses: callers test HasEnough first.
    static void Withdraw(const std::vector<ItemData>& items);
    /// The count; an id not yet stored is first stored with 0, which raises the event (id, 0).
    static double GetItemCount(const std::string& itemId);
    /// The stock covers the amount (an equal stock does); false for an amount of no item.
    static bool HasEnough(const ItemData& data);
    /// Every amount is covered, each tested alone, in order, up to the first that is not.
    static bool HasEnough(const std::vector<ItemData>& items);
    /// Gives the settings' start items once per save, the flag set before giving.
    static void TryGiveStartItems();
};

}  // namespace game
