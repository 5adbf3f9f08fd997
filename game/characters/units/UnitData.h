#pragma once
/// A unit's authored settings inside its UnitObject: the sides it attacks, its stats and its
/// behaviours in priority order.
#include "game/characters/ai/Behaviour.h"
#include "game/characters/stats/StatsConfig.h"
#include "game/characters/units/BattleModeComponents.h"

#include <memory>
#include <vector>

namespace game {

struct UnitData {
    /// Used as a set: the order plays no part.
    std::vector<BattleSide> AttackPrioritySides;
    Stats::StatsData StatsData;
    std::vector<std::unique_ptr<BehaviourData>> Behaviours;

    template <class V>
    void Visit(V& v) {
        v("AttackPrioritySides", AttackPrioritySides);
        v("StatsData", StatsData);
        v("Behaviours", Behaviours);
    }
};

}  // namespace game
