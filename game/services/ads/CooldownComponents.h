#pragma once
/// Requests of the ads cooldowns.

namespace game {

/// (Re)start the entity's cooldown at this value, in seconds.
struct ForceRestartCooldown {
    float RestartTime = 0.0f;
};

}  // namespace game
