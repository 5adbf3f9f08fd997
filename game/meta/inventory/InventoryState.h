#pragma once
/// The saved inventory: item and currency counts by item id, and whether this save has had its
/// start items.
#include "game/frame/save/AdvDictionary.h"

#include <string>

namespace game {

struct InventoryState {
    /// Item id to count; a missing id counts 0.
    AdvDictionary<std::string, double> Items;
    bool WasGiveStartItems = false;

    template <class V>
    void Visit(V& v) {
        v("Items", Items);
        v("WasGiveStartItems", WasGiveStartItems);
    }
    friend bool operator==(const InventoryState&, const InventoryState&) = default;
};

}  // namespace game
