#pragma once
/// The weapon rewards: a weapon that only a pick-up hands over, and a weapon owned for good.
/// Both are told apart by kind (a pick-up looks for GiveWeapon), so neither derives from the other.
#include "engine/content/AssetRef.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

/// Granted from a queue it gives nothing: a pick-up turns it into an AddWeapon for its collector.
class GiveWeapon : public RewardData {
public:
    engine::AssetRef<::game::WeaponConfig> WeaponConfig;

    std::string ItemId() const override;
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override;
    std::string Tag2() const override;
    std::vector<engine::Sprite> Icons() const override;
    void GiveReward() override {}
    /// The weapon is owned for good.
    bool Has() const override;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("WeaponConfig", WeaponConfig);
    }
};

/// Owned for good: kept in the save, given to the player now (outside the lobby) and at every
/// later spawn, with unlimited ammunition.
class GiveOwnedWeapon : public RewardData {
public:
    engine::AssetRef<::game::WeaponConfig> WeaponConfig;

    std::string ItemId() const override;
    std::vector<std::string> Titles() const override;
    std::string Tag1() const override;
    std::string Tag2() const override;
    std::vector<engine::Sprite> Icons() const override;
    /// Once per weapon id: records it, then asks for it on every player of the running scene.
    void GiveReward() override;
    bool Has() const override;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("WeaponConfig", WeaponConfig);
    }
};

}  // namespace game
