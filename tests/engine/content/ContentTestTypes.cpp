/*
 * Registers the engine's content types first and then the test types, a base ahead of what derives
 * from it: WeaponConfig comes before RifleConfig. Scoreboard is registered as a root because it
 * has no Asset base.
 */
#include "ContentTestSupport.h"

namespace content_test {

void RegisterContentTestTypes() {
    using engine::Asset;
    engine::RegisterContentTypes();
    ENGINE_REGISTER_TYPE(WeaponConfig, Asset);
    ENGINE_REGISTER_TYPE(RifleConfig, WeaponConfig);
    ENGINE_REGISTER_TYPE(MapConfig, Asset);
    ENGINE_REGISTER_TYPE(ArenaSettings, Asset);
    ENGINE_REGISTER_ROOT(Scoreboard);
}

}  // namespace content_test

#include "SceneContentSupport.h"

namespace content_test {

// One list serves the whole process and keeps its entries until a caller clears it.
Trace& Events() {
    static Trace events;
    return events;
}

void RegisterSceneContentTestTypes() {
    RegisterContentTestTypes();
    ENGINE_REGISTER_COMPONENT(Lamp, engine::Component);
    ENGINE_REGISTER_COMPONENT(Hatch, engine::Component);
    ENGINE_REGISTER_COMPONENT(SlidingHatch, Hatch);
    ENGINE_METHOD(Lamp, SetOn);
    ENGINE_METHOD(Hatch, Open);
    ENGINE_REGISTER_TYPE(SpawnConfig, engine::Asset);
    ENGINE_REGISTER_COMPONENT(Loadout, engine::Component);
}

}  // namespace content_test
