/*
 * Gives access to the capture sphere through a cached reference that is refilled when empty, and
 * checks that the object is set up with a trigger sphere.
 */
#include "game/world/toys/BlackHole.h"

#include "engine/core/Log.h"

namespace game {

engine::SphereCollider* BlackHole::Collider() {
    if (!_collider.Get()) _collider = GetComponent<engine::SphereCollider>();
    return _collider.Get();
}

float BlackHole::Radius() {
    engine::SphereCollider* sphere = Collider();
    return sphere ? sphere->Radius() : 0.0f;
}

bool BlackHole::Validate(const std::string& sPrefix, Mode) {
    // Looked up directly rather than through Collider(), so validating leaves the cache untouched.
    const engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>();
    if (!sphere) {
        engine::Log::Error(sPrefix + " BlackHole has no SphereCollider");
        return false;
    }
    if (!sphere->IsTrigger()) {
        engine::Log::Error(sPrefix + " BlackHole's SphereCollider is not a trigger");
        return false;
    }
    return true;
}

}  // namespace game
