/*
 * Checks that a spawner has templates and points, going on after the first fault so that one call
 * reports both.
 */
#include "game/world/sceneobjects/ObjectSpawner.h"

#include "engine/core/Log.h"

namespace game {

bool ObjectSpawner::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    if (spawnData.empty()) {
        engine::Log::Error(sPrefix + " Empty spawn data");
        ok = false;
    }
    if (spawnPoints.empty()) {
        engine::Log::Error(sPrefix + " Empty spawn points");
        ok = false;
    }
    return ok;
}

}  // namespace game
