#pragma once
/// Character stats as content writes them: the stat types, one authored value, a character's own
/// list and the game-wide defaults.
#include "engine/content/Asset.h"
#include "engine/reflect/Enum.h"

#include <cstdint>
#include <vector>

namespace game::Stats {

/// Stored as a 32-bit integer.
enum class StatType : int32_t {
    Damage = 0,
    Hp = 1,
    AttackRadius = 2,
    AgroRadius = 3,
};
ENGINE_ENUM_NAMES(StatType, {{StatType::Damage, "Damage"},
                             {StatType::Hp, "Hp"},
                             {StatType::AttackRadius, "AttackRadius"},
                             {StatType::AgroRadius, "AgroRadius"}})

struct StatData {
    StatType Type = StatType::Damage;
    float Value = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Type", Type);
        v("Value", Value);
    }
};

/// A character's own stats; each type at most once.
struct StatsData {
    std::vector<StatData> Stats;

    template <class V>
    void Visit(V& v) {
        v("Stats", Stats);
    }
};

/// The values every character gets for the types its own list leaves out.
class StatsConfig : public engine::Asset {
public:
    std::vector<StatData> DefaultStats;

    template <class V>
    void Visit(V& v) {
        v("DefaultStats", DefaultStats);
    }
};

}  // namespace game::Stats
