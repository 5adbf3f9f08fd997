/*
 * Checks that the footstep components have the references they cannot work without, logging an
 * error with the caller's prefix when one is missing, and tints footprints.
 */
#include "game/characters/footsteps/FootstepComponents.h"

#include "engine/core/Log.h"

namespace game {

bool FootstepComponent::Validate(const std::string& sPrefix, Mode) {
    if (AudioSource) return true;
    engine::Log::Error(sPrefix + " FootstepComponent has no AudioSource");
    return false;
}

bool SpawnFootstepEffect::Validate(const std::string& sPrefix, Mode) {
    // Only the prefab is required; an unset _dummy is fine because Dummy falls back to the
    // component's own transform.
    if (_prefab) return true;
    engine::Log::Error(sPrefix + " SpawnFootstepEffect has no _prefab");
    return false;
}

void FootstepEffect::SetColor(engine::Color color) {
    if (engine::MeshRenderer* renderer = _spriteRenderer.Get()) renderer->GetMaterial()->SetColor(color);
}

}  // namespace game
