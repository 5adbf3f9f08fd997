/*
 * Passes the closest-point question on to the attack beacon, if there is one.
 */
#include "game/characters/units/UnitPhysics.h"

namespace game {

glm::vec3 UnitPhysics::GetClosestPoint(glm::vec3 from) const {
    if (const UnitAttackBeacon* beacon = _unitAttackBeacon.Get()) return beacon->GetClosestPoint(from);
    return GetTransform()->Position();
}

}  // namespace game
