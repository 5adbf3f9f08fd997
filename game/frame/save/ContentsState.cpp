#include "game/frame/save/ContentsState.h"

#include "game/frame/ui/UIMain.h"

namespace game {

int ContentsState::GetWasNewNotificationCount(std::span<const std::string> doneContentIds) {
    int count = 0;
    for (const std::string& id : doneContentIds)
        if (GetOrCreate(id).WasNewNotification) ++count;
    return count;
}

bool ContentsState::SetWasFirstUse(const std::string& id) {
    ContentState& state = GetOrCreate(id);
    if (state.WasFirstUse) return false;
    state.WasFirstUse = true;
    // Still to join, each with its own feature: queueing the catalogue's first-use rewards
    // (ContentsConfig::FirstUseContentRewards through ProxyReward::AddEvents) and the in-game
    // screen's first-use notice. The notice must ask UIMain::IsInit() before looking for the
    // screen: a scene without a screen manager has none.
    if (UIMain::IsInit()) {
        // The sandbox in-game screen's ShowFirstUseRewardUI, when it is open, goes here.
    }
    return true;
}

}  // namespace game
