#pragma once
/// Where the game hands out rewards: the queue of the app-wide world, the reward popup and the
/// look-up of one kind in a list.
#include "game/meta/rewards/RewardData.h"

#include <memory>

namespace game {

class ProxyReward {
public:
    /// Queues each reward, in list order.
    static void AddEvents(const RewardList& rewards);
    /// Queues the reward (the element itself, not a copy) on a new entity of the app-wide world;
    /// nothing is granted until that world's next update.
    static void AddEvent(std::shared_ptr<RewardData> data);
    /// Opens the reward popup with the rewards' cells.
    static void ShowRewardUI(const RewardList& rewards);
    /// The first element of kind T, null elements skipped; false (and null) when there is none.
    template <class T>
    static bool TryGetRewardData(const RewardList& rewards, T*& result) {
        for (const auto& reward : rewards)
            if (T* found = dynamic_cast<T*>(reward.get())) {
                result = found;
                return true;
            }
        result = nullptr;
        return false;
    }
};

}  // namespace game
