#include "game/meta/rewards/RewardSystem.h"

#include "game/frame/messages/UIEvents.h"
#include "game/meta/rewards/GiveRewardEvent.h"

namespace game {

void RewardSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<GiveRewardEvent>().End();
    _events = &world.GetPool<GiveRewardEvent>();
}

void RewardSystem::Run(engine::EcsSystems&) {
    bool any = false;
    for (int entity : *_filter) {
        any = true;
        // Held here: a reward may queue more rewards, which grows the pool under this reference.
        const std::shared_ptr<RewardData> data = _events->Get(entity).Data;
        if (data) data->GiveReward();
    }
    if (any) Messenger::Send<UIEvent_GiveReward>();
}

}  // namespace game
