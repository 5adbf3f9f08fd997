#pragma once
/// The reward of inventory items and currencies.
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

class GiveInventoryItems : public RewardData, public ICheatReward {
public:
    std::vector<ItemData> Items;
    std::string _tag1;
    std::string _tag2;

    /// The item ids joined with ";".
    std::string ItemId() const override;
    /// Each item's count as written ("5", "2.5").
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override { return _tag1; }
    std::string Tag2() const override { return _tag2; }
    std::vector<engine::Sprite> Icons() const override;
    /// Adds each item in order; each hard-currency item is reported right after it was added.
    void GiveReward() override;
    bool Has() const override { return false; }

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("Items", Items);
        v("Tag1", _tag1);
        v("Tag2", _tag2);
    }
};

}  // namespace game
