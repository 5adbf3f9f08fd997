#pragma once
/// A weapon a holder carries with its uses left, and the records on the equipped weapon's entity.
#include "engine/ecs/EcsPackedEntity.h"

#include <cstdint>
#include <memory>

namespace game {

class WeaponConfig;

/// One per weapon and holder, for the holder's life (never saved). The holder's list and the
/// equipped weapon's WeaponDataComponent share it, and others compare it by identity.
struct WeaponData {
    ::game::WeaponConfig* WeaponConfig = nullptr;  // configuration assets live for the whole process
    /// The limited-ammo test at the last give or equip: true means uses are counted.
    bool HasAmmo = false;
    /// Uses left; meaningful while HasAmmo.
    int32_t AmmoCount = 0;
};

/// On the equipped weapon's entity: the holder's entry for it.
struct WeaponDataComponent {
    std::shared_ptr<::game::WeaponData> WeaponData;

    // The shared entry's values, so that a dump shows the uses left; an empty component shows a
    // blank entry (nothing ever writes entity components from content).
    template <class V>
    void Visit(V& v) {
        static ::game::WeaponData blank;
        ::game::WeaponData& data = WeaponData ? *WeaponData : blank;
        v("HasAmmo", data.HasAmmo);
        v("AmmoCount", data.AmmoCount);
    }
};

/// On the equipped weapon's entity: the holder's entity.
struct WeaponOwnerData {
    engine::EcsPackedEntityWithWorld Owner;

    template <class V>
    void Visit(V& v) {
        v("Owner", Owner);
    }
};

}  // namespace game
