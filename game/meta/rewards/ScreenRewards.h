#pragma once
/// The rewards that open a screen: the loot-box screen and the rate-us window.
#include "engine/scene/ObjRef.h"
#include "game/meta/lootbox/UI_LootBoxes.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

class OpenLootBoxesUI : public RewardData {
public:
    /// The loot-box screen's template; looked up among the screen manager's templates and kept
    /// when the content leaves it empty.
    mutable engine::ObjRef<UI_LootBoxes> _lootBoxesPrefab;

    std::string ItemId() const override { return {}; }
    std::vector<std::string> Titles() const override { return {}; }
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override { return {}; }
    /// Asks the screen manager for the loot-box screen, which makes it and counts it open, without
    /// its show step: its template is authored active so that it is seen.
    void GiveReward() override;
    /// Held while no loot box can be opened, and when the scene has no loot-box screen at all.
    bool Has() const override;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("_lootBoxesPrefab", _lootBoxesPrefab);
    }
};

/// Opens the rate-us window through the scene's rate-us manager; held once the store review is
/// done.
class ShowRateUs : public RewardData {
public:
    std::string ItemId() const override { return "ShowRateUs"; }
    std::vector<std::string> Titles() const override { return {"ShowRateUs"}; }
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override { return {}; }
    void GiveReward() override;
    bool Has() const override;
};

}  // namespace game
