/*
 * Caches the rigid body after a single lookup, and drops all push when switched off.
 */
#include "game/characters/forcezones/Forceable.h"

#include "engine/core/Log.h"

namespace game {

engine::Rigidbody* Forceable::RB() {
    if (!_rigidbody && !_bodyLookedFor) {
        _bodyLookedFor = true;
        _rigidbody = GetComponent<engine::Rigidbody>();
        if (!_rigidbody)
            engine::Log::Error("Forceable on {}: no Rigidbody on its object; zones do not push it", Name());
    }
    return _rigidbody.Get();
}

void Forceable::OnDisable() {
    ForcesCount = 0;
    ExternalForce = glm::vec3(0.0f);
    // Zones compare this with the number they stored, so entries made at 0 stop matching at 1.
    ++_pushEpoch;
}

}  // namespace game
