#pragma once
/// Requests of the ads cooldowns.

namespace game {

/// (Re)start the entity's cooldown at this value, in seconds.
struct ForceRestartCooldown {
    float RestartTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("RestartTime", RestartTime);
    }
};

}  // namespace game
