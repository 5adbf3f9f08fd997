/*
 * Logs the first problem a reward object reports and drops later ones, whatever their text.
 */
#include "game/meta/rewards/RewardData.h"

#include "engine/core/Log.h"

namespace game {

void RewardData::ReportOnce(std::string_view text) const {
    if (_reported) return;
    _reported = true;
    engine::Log::Error(text);
}

}  // namespace game
