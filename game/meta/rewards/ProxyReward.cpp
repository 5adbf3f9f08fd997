/*
 * Puts rewards on the app-wide world as event entities and opens the popup that lists them. The
 * two are independent: ShowRewardUI queues nothing itself, so a caller that wants rewards both
 * shown and granted makes both calls.
 */
#include "game/meta/rewards/ProxyReward.h"

#include "engine/core/Log.h"
#include "game/frame/startup/Startup.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/rewards/GiveRewardEvent.h"
#include "game/meta/shop/UI_Reward.h"

namespace game {

void ProxyReward::AddEvents(const RewardList& rewards) {
    for (const auto& reward : rewards) AddEvent(reward);
}

void ProxyReward::AddEvent(std::shared_ptr<RewardData> data) {
    engine::EcsWorld& world = Global::Instance()->World();
    const int entity = world.NewEntity();
    // With an entity for each call, a reward queued twice is also granted twice.
    world.GetPool<GiveRewardEvent>().Add(entity).Data = std::move(data);
}

void ProxyReward::ShowRewardUI(const RewardList& rewards) {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("ProxyReward: no screen manager in this scene to show the rewards on");
        return;
    }
    UI_Reward* popup = ui->Get<UI_Reward>();
    if (!popup) return;  // the manager said which template is missing
    popup->SetContent(rewards);
    popup->Show();
}

}  // namespace game
