#pragma once
/// Several vehicle weapons fired together as one: switching the pack switches each of them.
#include "engine/scene/ObjRef.h"
#include "game/combat/vehicleweapons/AVehicleWeapon.h"

#include <vector>

namespace game {

class VehicleWeaponPack : public AVehicleWeapon {
public:
    std::vector<engine::ObjRef<AVehicleWeapon>> weapons;

    /// Sets the same value on every weapon of the list (empty entries are skipped).
    void SetIsFire(bool isFire) override;

    template <class V>
    void Visit(V& v) {
        v("weapons", weapons);
    }

private:
    // A pack that lists itself, directly or through another pack, is switched once.
    bool _switching = false;
};

}  // namespace game
