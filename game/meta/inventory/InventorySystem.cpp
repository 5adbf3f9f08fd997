/*
 * Hands world initialisation over to ProxyInventory, which decides whether start items are given.
 */
#include "game/meta/inventory/InventorySystem.h"

#include "game/meta/inventory/ProxyInventory.h"

namespace game {

void InventorySystem::Init(engine::EcsSystems&) {
    ProxyInventory::TryGiveStartItems();
}

}  // namespace game
