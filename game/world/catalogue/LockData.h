#pragma once
/// How a catalogue entry is locked: behind rewarded ads after its free placings, or behind an
/// inventory offer. An entry without a lock is free.
#include "engine/content/AssetRef.h"
#include "game/meta/shop/BuyByInventoryConfig.h"

#include <cstdint>

namespace game {

class LockData {
public:
    virtual ~LockData() = default;
};

/// The first MaxFreeUseCount placings from the menu in one scene are free; after that a rewarded
/// ad unlocks the entry for the rest of the scene.
class LockOnAdsData : public LockData {
public:
    int32_t MaxFreeUseCount = 0;

    template <class V>
    void Visit(V& v) {
        v("MaxFreeUseCount", MaxFreeUseCount);
    }
};

/// Locked in the catalogue until the offer counts as bought; offered for its price in items.
class LockOnBuyByInventoryData : public LockData {
public:
    engine::AssetRef<BuyByInventoryConfig> Config;

    template <class V>
    void Visit(V& v) {
        v("Config", Config);
    }
};

class LockDataUtils {
public:
    /// The offer behind an inventory lock; null for no lock and for an ad lock. Any other kind of
    /// lock is a programming error: std::out_of_range naming "lockData".
    static BuyByInventoryConfig* GetBuyByInventoryConfig(const LockData* lockData);
};

}  // namespace game
