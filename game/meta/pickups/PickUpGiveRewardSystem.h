#pragma once
/// Grants a touched pick-up's rewards to its collector: behind rewarded ads where the pick-up asks
/// for them, a weapon as an AddWeapon for the collector's weapon holder, then hides it to respawn,
/// destroys it (finite) or leaves it (infinite), and plays the collection sound.
#include "engine/ecs/Ecs.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/meta/pickups/PickUpCollector.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/meta/pickups/PickUpItem.h"

namespace game {

class PickUpGiveRewardSystem final : public engine::IEcsInitSystem,
                                     public engine::IEcsRunSystem,
                                     public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<PickUpCollision>(); }
    std::vector<std::type_index> OutputTypes() const override;

    /// Grants at once, or asks for a rewarded ad first when the pick-up is locked on ads; the ad's
    /// continuation holds both by handle and does nothing once either is gone.
    static void TryGiveRewards(engine::ObjRef<PickUpItem> item, engine::ObjRef<PickUpCollector> collector);
    /// One watched ad counts toward the needed ones (forAds); the rewards come once enough are
    /// watched, or at once without ads. Acts on the pick-up's entity world directly.
    static void TryGiveRewards(PickUpItem& item, PickUpCollector& collector, bool forAds);

private:
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<PickUpCollision>* _pool = nullptr;
};

}  // namespace game
