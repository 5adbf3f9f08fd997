#include "ReflectTestTypes.h"

// Registering types must stay free of the JSON library (it costs seconds per TU).
#if defined(INCLUDE_NLOHMANN_JSON_HPP_) || defined(INCLUDE_NLOHMANN_JSON_FWD_HPP_)
#error "the reflection headers pulled nlohmann/json into a registering TU"
#endif

namespace reflect_test {

void RegisterReflectTestTypes() {
    ENGINE_REGISTER_ROOT(Stats);
    ENGINE_REGISTER_ROOT(Condition);
    ENGINE_REGISTER_TYPE(Condition_True, Condition);
    ENGINE_REGISTER_TYPE(Condition_Count, Condition);
    ENGINE_REGISTER_TYPE(Condition_AtLeast, Condition_Count);
    ENGINE_REGISTER_TYPE(Condition_Or, Condition);
    ENGINE_REGISTER_ROOT(Gadget);
    ENGINE_REGISTER_ROOT(Everything);
    ENGINE_REGISTER_ROOT(Weapon);
    ENGINE_REGISTER_ROOT(GameSettings);
}

}  // namespace reflect_test
