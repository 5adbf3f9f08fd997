/*
 * Checks the references a weapon's template needs and logs each problem with the caller's prefix,
 * going on after a failure so that one pass reports them all.
 */
#include "game/combat/shooting/Shootable.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"

namespace game {

bool Shootable::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    auto fail = [&](const char* text) {
        engine::Log::Error(sPrefix + text);
        ok = false;
    };
    if (const engine::GameObject* prefab = ProjectilePrefab.Get()) {
        if (!prefab->GetComponent<engine::Rigidbody>())
            fail(" Shootable's ProjectilePrefab has no Rigidbody");
    } else {
        fail(" Shootable missing ProjectilePrefab");
    }
    if (!SpawnProjectileDummy) fail(" Shootable missing SpawnProjectileDummy");
    // The in-hand template matters only while its flag is on.
    if (PreInstantiateProjectile && !PreInstantiateProjectilePrefab)
        fail(" Shootable missing PreInstantiateProjectilePrefab");
    // The preview template is optional: none set passes, but one that lacks the drawer component
    // fails.
    if (const engine::GameObject* drawer = ProjectileTrajectoryDrawerPrefab.Get();
        drawer && !drawer->GetComponent<ProjectileTrajectoryDrawer>())
        fail(" Shootable's ProjectileTrajectoryDrawerPrefab has no ProjectileTrajectoryDrawer");
    return ok;
}

}  // namespace game
