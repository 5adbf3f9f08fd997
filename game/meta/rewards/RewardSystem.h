#pragma once
/// Grants the queued rewards of the app-wide world, then tells the screens once.
#include "engine/ecs/Ecs.h"

namespace game {

struct GiveRewardEvent;

class RewardSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    /// Every queued reward in the filter's order; then one UIEvent_GiveReward when there was any.
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<GiveRewardEvent>* _events = nullptr;
};

}  // namespace game
