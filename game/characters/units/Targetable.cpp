/*
 * The aim reference is resolved anew on each call, so a destroyed aim point falls back too.
 */
#include "game/characters/units/Targetable.h"

namespace game {

engine::Transform* Targetable::AimPoint() const {
    if (engine::Transform* aim = _aimPoint.Get()) return aim;
    return GetTransform();
}

}  // namespace game
