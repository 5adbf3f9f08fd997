#pragma once
/// Counts the play time (unscaled, in every scene, also while the game is stopped) into the save
/// and reports "Time funnel" each time it passes the next mark, at most one mark per update.
#include "engine/ecs/Ecs.h"

#include <array>

namespace game {

class TimeFunnelSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Seconds of play; the first, 0, is never reported.
    static constexpr std::array<int, 13> _timesForStatistic = {0,   1,    30,   60,   120,   240,  480,
                                                               960, 1800, 3600, 7200, 14400, 28800};

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    int LastSendTimeIndex() const { return _lastSendTimeIndex; }

private:
    int _lastSendTimeIndex = 0;
};

}  // namespace game
