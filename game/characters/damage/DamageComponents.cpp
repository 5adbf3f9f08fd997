/*
 * Looks a damage reason up in the enum's registered names; an unnamed value such as 42 becomes
 * "42".
 */
#include "game/characters/damage/DamageComponents.h"

namespace game {

std::string DamageReasonName(DamageReason reason) {
    const auto number = static_cast<std::int64_t>(reason);
    if (const char* name = engine::EnumInfoOf<DamageReason>().NameOf(number)) return name;
    return std::to_string(number);
}

}  // namespace game
