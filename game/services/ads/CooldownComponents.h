#pragma once
/// The countdowns of the ads world, also used by the sandbox pipeline (pick-up respawns).

namespace game::Ads {

/// A running pause; removed once it reaches 0 or below.
struct Cooldown {
    float LeftTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("LeftTime", LeftTime);
    }
};

/// (Re)start the entity's cooldown at this value, in seconds.
struct ForceRestartCooldown {
    float RestartTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("RestartTime", RestartTime);
    }
};

}  // namespace game::Ads
