#include "ContentTestSupport.h"

namespace content_test {

void RegisterContentTestTypes() {
    using engine::Asset;
    engine::RegisterContentTypes();
    ENGINE_REGISTER_TYPE(WeaponConfig, Asset);
    ENGINE_REGISTER_TYPE(RifleConfig, WeaponConfig);
    ENGINE_REGISTER_TYPE(MapConfig, Asset);
    ENGINE_REGISTER_TYPE(GameSettings, Asset);
    ENGINE_REGISTER_ROOT(Scoreboard);
}

}  // namespace content_test
