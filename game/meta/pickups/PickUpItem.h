#pragma once
/// A pick-up of a sandbox map: the rewards it grants when a collector walks into it, whether it
/// asks for rewarded ads first, stays (infinite) or comes back after a pause (respawn). Its
/// registration adds RefComponent<PickUpItem> and refreshes its ad label.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/meta/rewards/RewardData.h"

namespace game {

class PickUpItem : public AEcsComponent {
public:
    /// Stays after being collected.
    bool IsInfinite = false;
    /// Hides after being collected and comes back after RespawnTime.
    bool IsRespawn = false;
    /// Seconds of unscaled time, counted by the cooldown system.
    float RespawnTime = 0.0f;
    /// Asks for rewarded ads before granting.
    bool ForAds = false;
    int _needAdsCount = 1;
    /// The ad badge, shown while the pick-up asks for ads.
    engine::ObjRef<engine::GameObject> _adsView;
    /// The ad progress "{0}/{1}"; optional.
    engine::ObjRef<engine::Text> _needAdsText;
    RewardList Rewards;

    // Run time.
    /// Hidden and waiting for its respawn.
    bool Respawning = false;
    int _currentAdsCount = 0;

    engine::GameObject* AdsView() const { return _adsView.Get(); }
    int NeedAdsCount() const { return _needAdsCount; }
    int CurrentAdsCount() const { return _currentAdsCount; }
    /// Also refreshes the label.
    void SetCurrentAdsCount(int count);

    /// Empty while ForAds is clear, else "{current}/{needed}"; nothing without a label.
    void UpdateNeedAdsText();
    /// Every reward is already held (an empty list counts as held).
    bool IsNeedDisable() const;

    void InitEcs(engine::EcsWorld& world, int entity) override;

    template <class V>
    void Visit(V& v) {
        v("IsInfinite", IsInfinite);
        v("IsRespawn", IsRespawn);
        v("RespawnTime", RespawnTime);
        v("ForAds", ForAds);
        v("_needAdsCount", _needAdsCount);
        v("_adsView", _adsView);
        v("_needAdsText", _needAdsText);
        v("Rewards", Rewards);
        v("Respawning", Respawning);
        v("_currentAdsCount", _currentAdsCount);
    }
};

}  // namespace game
