#pragma once
/// A character's stat table: its own values first, the game-wide defaults for the rest.
#include "game/characters/stats/StatsConfig.h"

#include <map>

namespace game::Stats {

class Stat {
public:
    Stat() = default;
    explicit Stat(const StatData& data) : _type(data.Type), _baseValue(data.Value), _value(data.Value) {}

    StatType Type() const { return _type; }
    float BaseValue() const { return _baseValue; }
    float Value() const { return _value; }

private:
    StatType _type = StatType::Damage;
    float _baseValue = 0.0f;
    float _value = 0.0f;
};

class StatsInfo {
public:
    /// Builds the table from `data` and the defaults of the game settings' StatsConfig. A list
    /// that names a type twice is a content error: one error line and an empty table.
    explicit StatsInfo(const StatsData& data);
    /// Same, with the defaults given (null: none).
    StatsInfo(const StatsData& data, const StatsConfig* defaults);

    /// A type neither the list nor the defaults provide is a content error: one error line and a
    /// stat of value 0.
    const Stat& GetStat(StatType type) const;
    float GetValue(StatType type) const { return GetStat(type).Value(); }
    bool Has(StatType type) const { return Stats.contains(type); }

    std::map<StatType, Stat> Stats;
};

}  // namespace game::Stats
