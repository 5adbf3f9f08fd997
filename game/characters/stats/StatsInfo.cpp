/*
 * Builds a map from stat type to stat in two passes, the character's own list before the defaults,
 * and since an insertion here does not replace an entry, that order is what gives the character's
 * values priority.
 */
#include "game/characters/stats/StatsInfo.h"

#include "engine/core/Log.h"
#include "engine/reflect/Enum.h"
#include "game/frame/settings/AssetsManager.h"

#include <string>

namespace game::Stats {
namespace {

std::string TypeName(StatType type) {
    const char* name = engine::EnumInfoOf<StatType>().NameOf(static_cast<int64_t>(type));
    return name ? name : std::to_string(static_cast<int32_t>(type));
}

}  // namespace

StatsInfo::StatsInfo(const StatsData& data) : StatsInfo(data, AssetsManager::Settings().StatsConfig.Get()) {}

StatsInfo::StatsInfo(const StatsData& data, const StatsConfig* defaults) {
    for (const StatData& stat : data.Stats) {
        if (!Stats.try_emplace(stat.Type, stat).second) {
            engine::Log::Error("StatsInfo: the stat " + TypeName(stat.Type) + " is listed twice");
            // Returning here also skips the defaults, so one duplicate leaves nothing at all, not
            // even the entries read before it.
            Stats.clear();
            return;
        }
    }
    if (!defaults) return;
    // A default never overrides the character's own value; a later default of a taken type is
    // passed over.
    for (const StatData& stat : defaults->DefaultStats) Stats.try_emplace(stat.Type, stat);
}

const Stat& StatsInfo::GetStat(StatType type) const {
    auto it = Stats.find(type);
    if (it != Stats.end()) return it->second;
    engine::Log::Error("StatsInfo: no stat " + TypeName(type));
    // Static, so the returned reference outlives the call; its type reads Damage whichever type
    // was asked for.
    static const Stat none;
    return none;
}

}  // namespace game::Stats
