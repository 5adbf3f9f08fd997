/*
 * Looks for the collider on first use and remembers the outcome.
 */
#include "game/characters/units/UnitAttackBeacon.h"

#include "engine/scene/GameObject.h"

namespace game {

glm::vec3 UnitAttackBeacon::GetClosestPoint(glm::vec3 from) const {
    // The flag also records a failed lookup, so a beacon without a collider does not search again
    // on each call.
    if (!_colliderLookedUp) {
        _collider = GetComponent<engine::Collider>();
        _colliderLookedUp = true;
    }
    if (const engine::Collider* collider = _collider.Get()) return collider->ClosestPoint(from);
    return GetTransform()->Position();
}

}  // namespace game
