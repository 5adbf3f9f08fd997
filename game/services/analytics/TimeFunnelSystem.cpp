/*
 * Adds each update's unscaled time to the play time in the save and reports the marks as they are
 * passed. Init must run before Run: it sets the index to the last mark the save has reached, so
 * Run only compares with the one after it.
 */
#include "game/services/analytics/TimeFunnelSystem.h"

#include "engine/core/Time.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/services/analytics/ProxyAnalytics.h"

namespace game {

void TimeFunnelSystem::Init(engine::EcsSystems&) {
    // The marks already passed in earlier sessions are not reported again.
    const float playTime = Facade::State().StatisticState.TotalTimeInGameInSeconds;
    _lastSendTimeIndex = 0;
    // A save of 50 seconds stops at index 2 (mark 30), so the next report is 60.
    while (_lastSendTimeIndex + 1 < static_cast<int>(_timesForStatistic.size()) &&
           playTime >= static_cast<float>(_timesForStatistic[_lastSendTimeIndex + 1]))
        ++_lastSendTimeIndex;
}

void TimeFunnelSystem::Run(engine::EcsSystems&) {
    float& playTime = Facade::State().StatisticState.TotalTimeInGameInSeconds;
    playTime += engine::Time::UnscaledDeltaTime();
    const int last = static_cast<int>(_timesForStatistic.size()) - 1;
    // A long frame that jumps from 25 to 65 seconds reports 30 now and 60 on the next update. Once
    // the index stands on 28800 nothing more is sent.
    if (_lastSendTimeIndex < last &&
        playTime >= static_cast<float>(_timesForStatistic[_lastSendTimeIndex + 1])) {
        ++_lastSendTimeIndex;
        ProxyAnalytics::TimeFunnel(_timesForStatistic[_lastSendTimeIndex]);
    }
}

}  // namespace game
