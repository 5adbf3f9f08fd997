#include "game/frame/save/ContentsState.h"

#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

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
    // Granted on the app-wide world's next update, after the notice below is already up.
    if (QueueFirstUseRewards) QueueFirstUseRewards();
    // A scene without a screen manager has no screen to show the notice on.
    if (UIMain::IsInit() && UIMain::Instance()->IsOpen<UI_Ingame>())
        UIMain::Instance()->Get<UI_Ingame>()->ShowFirstUseRewardUI();
    return true;
}

}  // namespace game
