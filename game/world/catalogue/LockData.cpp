/*
 * Sorts a lock by its run-time type, so a new kind deriving directly from LockData needs its own
 * branch here or the lookup throws.
 */
#include "game/world/catalogue/LockData.h"

#include <stdexcept>

namespace game {

BuyByInventoryConfig* LockDataUtils::GetBuyByInventoryConfig(const LockData* lockData) {
    if (!lockData) return nullptr;
    if (dynamic_cast<const LockOnAdsData*>(lockData)) return nullptr;
    if (const auto* inventory = dynamic_cast<const LockOnBuyByInventoryData*>(lockData))
        return inventory->Config.Get();
    throw std::out_of_range("lockData: a lock kind that GetBuyByInventoryConfig does not know");
}

}  // namespace game
