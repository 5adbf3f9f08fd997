/*
 * Finds a hit box by a linear scan in list order, passing over empty references.
 */
#include "game/combat/weapons/AttackTrigger.h"

namespace game {

AttackTrigger* AttackTriggers::GetAttackTrigger(std::string_view id) const {
    for (const auto& trigger : _triggers)
        if (AttackTrigger* t = trigger.Get(); t && t->TriggerId == id) return t;
    return _defaultTrigger.Get();
}

}  // namespace game
