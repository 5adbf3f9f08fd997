#include "game/combat/melee/Melee.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

bool Melee::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    if (!Animator) {
        engine::Log::Error(sPrefix + " Melee missing Animator");
        ok = false;
    }
    if (!(AttackSpeed > 0.0f) || !std::isfinite(AttackSpeed)) {
        engine::Log::Error(sPrefix + " Melee's AttackSpeed is not above 0");
        ok = false;
    }
    return ok;
}

float MeleeAttackDuration(Melee& melee) {
    if (melee.AttackSpeed > 0.0f && std::isfinite(melee.AttackSpeed)) return 1.0f / melee.AttackSpeed;
    // At 0 an attack would never end and the weapon would never strike again; below 0 it would
    // end in the frame it started, before its hit event.
    if (!melee.WasBadAttackSpeedLogged) {
        engine::Log::Error("Melee: the AttackSpeed of " + melee.GetGameObject()->Name() + " is " +
                           std::to_string(melee.AttackSpeed) + "; its attacks last 1 s");
        melee.WasBadAttackSpeedLogged = true;
    }
    return 1.0f;
}

}  // namespace game
