/*
 * Keeps the player's item counts in the game state and changes them by one path: gifts,
 * withdrawals and the first read of an unknown id all end in AddToItem by id, which edits the
 * stored count and then raises OnInventoryChanged. Amounts are resolved to an id first, so an
 * amount of no item never reaches the counts.
 */
#include "game/meta/inventory/ProxyInventory.h"

#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"

#include <cmath>

namespace game {

namespace {

InventoryState& State() {
    return Facade::State().InventoryState;
}

}  // namespace

void ProxyInventory::AddToItem(const std::string& itemId, double count) {
    if (!std::isfinite(count)) {
        // Stored, it would leave the save with a count that no later change can mend.
        engine::Log::Error("ProxyInventory: the count {} of \"{}\" is not a number; nothing changes", count,
                           itemId);
        return;
    }
    // Truncated before the count is stored or announced, so listeners hear 2 for a 2.7.
    if (std::fmod(count, 1.0) != 0.0) count = std::trunc(count);
    double& stored = State().Items.GetOrAdd(itemId);
    stored += count;
    // Raised last, so a listener that asks GetItemCount reads the new total.
    OnInventoryChanged.Invoke(itemId, count);
}

void ProxyInventory::AddToItem(const ItemData& data) {
    if (const ItemConfig* config = data.ConfigOrReport()) AddToItem(config->Id, data.Count);
}

void ProxyInventory::Withdraw(const std::vector<ItemData>& items) {
    // A price of 5 goes in as -5, which is also the change listeners receive.
    for (const ItemData& item : items)
        if (const ItemConfig* config = item.ConfigOrReport()) AddToItem(config->Id, -item.Count);
}

double ProxyInventory::GetItemCount(const std::string& itemId) {
    // Adding 0 creates the entry that the Get below reads.
    if (!State().Items.ContainsKey(itemId)) AddToItem(itemId, 0.0);
    return State().Items.Get(itemId);
}

bool ProxyInventory::HasEnough(const ItemData& data) {
    const ItemConfig* config = data.ConfigOrReport();
    return config && data.Count <= GetItemCount(config->Id);
}

bool ProxyInventory::HasEnough(const std::vector<ItemData>& items) {
    for (const ItemData& item : items)
        if (!HasEnough(item)) return false;
    return true;
}

void ProxyInventory::TryGiveStartItems() {
    InventoryState& state = State();
    if (state.WasGiveStartItems) return;
    // Set first, so a listener that calls this again during the adds returns at once.
    state.WasGiveStartItems = true;
    for (const ItemData& item : Facade::Settings().StartItems) AddToItem(item);
}

}  // namespace game
