/*
 * Checks that the rope tool's two templates are set and carry their components on the root object,
 * where the weapon system looks for them.
 */
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"

#include "engine/core/Log.h"

namespace game {

bool PhysicConnectorWeapon::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    // Logs and carries on, so one call reports both templates: with neither set, two errors appear
    // and the result is false.
    auto fail = [&](const char* text) {
        engine::Log::Error(sPrefix + text);
        ok = false;
    };
    if (const engine::GameObject* rope = PhysicConnectorPrefab.Get()) {
        if (!rope->GetComponent<PhysicConnector>()) fail(" PhysicConnectorWeapon's PhysicConnectorPrefab has no PhysicConnector");
    } else {
        fail(" PhysicConnectorWeapon missing PhysicConnectorPrefab");
    }
    if (const engine::GameObject* drawer = DrawerPrefab.Get()) {
        if (!drawer->GetComponent<PhysicConnectorDrawer>()) fail(" PhysicConnectorWeapon's DrawerPrefab has no PhysicConnectorDrawer");
    } else {
        fail(" PhysicConnectorWeapon missing DrawerPrefab");
    }
    return ok;
}

}  // namespace game
