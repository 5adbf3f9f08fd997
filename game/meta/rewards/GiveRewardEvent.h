#pragma once
/// One queued reward on its own entity of the app-wide world: granted by RewardSystem on that
/// world's next update and deleted right after.
#include "game/meta/rewards/RewardData.h"

#include <memory>

namespace game {

struct GiveRewardEvent {
    /// The configuration's own element.
    std::shared_ptr<RewardData> Data;
};

}  // namespace game
