/*
 * Asks unit spawning to build a unit when its object starts, and checks that its template names
 * the parts needed.
 */
#include "game/characters/unitspawn/UnitObject.h"

#include "engine/core/Log.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"
#include "game/frame/Facade.h"

namespace game {

void UnitObject::Start() {
    const auto& shared = Facade::SharedData;
    if (!shared || !shared->World || !shared->World->IsAlive()) {
        engine::Log::Error("UnitObject: no running scene world; the unit " + Name() + " is not built");
        return;
    }
    engine::EcsWorld& world = *shared->World;
    // The request gets an entity of its own, apart from any the unit has; spawning skips it if the
    // unit is gone by then.
    world.GetPool<SpawnUnitObjectData>().Add(world.NewEntity()).UnitObject = this;
}

bool UnitObject::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    if (!_unitPhysics) {
        engine::Log::Error(sPrefix + " missing UnitPhysics");
        ok = false;
    }
    if (!_unitView) {
        engine::Log::Error(sPrefix + " missing UnitView");
        ok = false;
    }
    return ok;
}

}  // namespace game
