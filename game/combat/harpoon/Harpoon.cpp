/*
 * Checks a harpoon's template settings and logs each problem under the caller's prefix; a failure
 * doesn't stop it, so one run can report both the hook template and the seat.
 */
#include "game/combat/harpoon/Harpoon.h"

#include "engine/core/Log.h"
#include "game/combat/harpoon/HarpoonProjectile.h"

namespace game {

bool Harpoon::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    auto fail = [&](const char* text) {
        engine::Log::Error(sPrefix + text);
        ok = false;
    };
    if (const engine::GameObject* prefab = ProjectilePrefab.Get()) {
        if (!prefab->GetComponent<HarpoonProjectile>()) fail(" Harpoon's ProjectilePrefab has no HarpoonProjectile");
    } else {
        fail(" Harpoon missing ProjectilePrefab");
    }
    if (!SpawnProjectileDummy) fail(" Harpoon missing SpawnProjectileDummy");
    return ok;
}

}  // namespace game
