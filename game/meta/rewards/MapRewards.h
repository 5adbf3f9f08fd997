#pragma once
/// The map-change reward: saves the running map and loads another.
#include "engine/content/AssetRef.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

class ChangeMap : public RewardData {
public:
    engine::AssetRef<MapConfig> Config;

    std::string ItemId() const override;
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override { return {}; }
    std::string Tag2() const override { return {}; }
    std::vector<engine::Sprite> Icons() const override;
    /// Saves the running map's placed objects, reports the map start and loads the map's scene
    /// (the load happens at the end of the frame, so rewards after this one still act on the
    /// running scene).
    void GiveReward() override;
    /// A scene runs with this map as its current one.
    bool Has() const override;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("Config", Config);
    }
};

}  // namespace game
