/*
 * Caches the obstacle's collector on first use; a failed lookup is retried next call.
 */
#include "game/world/hazards/DamageObstacle.h"

namespace game {

game::CollisionCollector* DamageObstacle::CollisionCollector() {
    if (!_collisionCollector) _collisionCollector = GetComponent<game::CollisionCollector>();
    return _collisionCollector.Get();
}

}  // namespace game
