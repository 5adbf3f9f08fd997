/*
 * Turns each PickUpCollision of the frame into granted rewards. Run hands item and collector to
 * the handle overload, which either goes on at once or queues a rewarded ad whose continuation
 * comes back later. Both ways end in the reference overload, which counts ads, grants through
 * GiveEach, and then settles what becomes of the pick-up. Everything it creates goes into the
 * world of the pick-up's own entity.
 */
#include "game/meta/pickups/PickUpGiveRewardSystem.h"

#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/settings/GameSettings.h"
#include "game/meta/rewards/WeaponRewards.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/services/audio/AudioComponents.h"
#include "game/services/audio/AudioConfig.h"

namespace game {

namespace {

// The pick-up's world, while its entity is alive there.
engine::EcsWorld* LiveWorldOf(const PickUpItem& item) {
    // Unpacking the packed entity fails once the entity or its world is gone, which can happen
    // while an ad runs. The returned pointer is not an owner, so it is meant for use within the
    // current call only.
    std::shared_ptr<engine::EcsWorld> world;
    int entity = 0;
    if (!item.IsEcsInited || !item.PackedEcsEntity().Unpack(world, entity)) return nullptr;
    return world.get();
}

void GiveEach(const PickUpItem& item, const PickUpCollector& collector, bool forAds,
              engine::EcsWorld& world) {
    auto& holders = world.GetPool<RefComponent<WeaponHolder>>();
    // The collector's entity is checked for life before the pool is asked about it, since the
    // component can outlast its entity.
    const bool hasHolder = collector.IsEcsInited && world.IsEntityAlive(collector.EcsEntity()) &&
                           holders.Has(collector.EcsEntity());
    for (const std::shared_ptr<RewardData>& reward : item.Rewards) {
        if (!reward) continue;
        if (const auto* weapon = dynamic_cast<const GiveWeapon*>(reward.get())) {
            // Without a weapon holder only the weapon rewards are skipped; the other rewards in
            // the list are still given.
            if (!hasHolder) continue;
            // The weapon is not handed over here: a request on a new entity carries holder and
            // config to whoever handles AddWeapon. Each weapon gets its own entity, so a list with
            // two weapons makes two requests.
            AddWeapon& request = world.GetPool<AddWeapon>().Add(world.NewEntity());
            request.WeaponHolder = holders.Get(collector.EcsEntity()).Value;
            request.WeaponConfig = weapon->WeaponConfig.Get();
            ProxyAnalytics::WeaponPickup(forAds, weapon->ItemId());
            continue;
        }
        reward->GiveReward();
    }
}

}  // namespace

// Must stay in step with the component types the granting code adds; a new one written there
// belongs in this list too.
std::vector<std::type_index> PickUpGiveRewardSystem::OutputTypes() const {
    return TypesOf<AddWeapon, Ads::Cooldown, GameObjectDestroy, Audio::SpawnSound>();
}

void PickUpGiveRewardSystem::Init(engine::EcsSystems& systems) {
    _collisions = &systems.GetWorld().Filter<PickUpCollision>().End();
    _pool = &systems.GetWorld().GetPool<PickUpCollision>();
}

void PickUpGiveRewardSystem::Run(engine::EcsSystems&) {
    for (const int entity : *_collisions) {
        const PickUpCollision& touch = _pool->Get(entity);
        TryGiveRewards(touch.Item, touch.Collector);
    }
}

void PickUpGiveRewardSystem::TryGiveRewards(engine::ObjRef<PickUpItem> item,
                                            engine::ObjRef<PickUpCollector> collector) {
    PickUpItem* target = item.Get();
    PickUpCollector* by = collector.Get();
    if (!target || !by) return;
    if (!ProxyAds::IsLockOnAds(*target)) {
        TryGiveRewards(*target, *by, false);
        return;
    }
    // The ad may end after the scene changed: the continuation then finds its handles empty.
    ProxyAds::AddTryShowAdsRewardEvent(
        [item, collector] {
            PickUpItem* stillItem = item.Get();
            PickUpCollector* stillCollector = collector.Get();
            if (stillItem && stillCollector) TryGiveRewards(*stillItem, *stillCollector, true);
        },
        ProxyAnalytics::GetItemIdsStringList(target->Rewards), std::string(), std::string());
}

void PickUpGiveRewardSystem::TryGiveRewards(PickUpItem& item, PickUpCollector& collector, bool forAds) {
    engine::EcsWorld* world = LiveWorldOf(item);
    if (!world) return;
    if (forAds) {
        // Each finished ad comes through here once. With two ads needed, the first makes the count
        // 1 and returns, as 1 < 2; the second makes it 2 and goes on to the rewards. The setter
        // also refreshes the label, so the progress shows even when nothing is granted yet.
        item.SetCurrentAdsCount(item.CurrentAdsCount() + 1);
        if (item.CurrentAdsCount() < item.NeedAdsCount()) return;
    }
    GiveEach(item, collector, forAds, *world);
    const int entity = item.EcsEntity();
    if (item.IsRespawn) {
        // The next round after the respawn has to be paid with ads from zero again.
        item.SetCurrentAdsCount(0);
        item.Respawning = true;
        item.GetGameObject()->SetActive(false);
        auto& cooldowns = world->GetPool<Ads::Cooldown>();
        // A cooldown already running keeps its remaining time, for instance when two collectors
        // touch the same pick-up in one frame.
        if (!cooldowns.Has(entity)) cooldowns.Add(entity).LeftTime = item.RespawnTime;
    } else if (!item.IsInfinite) {
        auto& destroys = world->GetPool<GameObjectDestroy>();
        if (!destroys.Has(entity)) destroys.Add(entity);
    }
    if (const Audio::AudioConfig* audio = Facade::Settings().AudioConfig.Get())
        world->GetPool<Audio::SpawnSound>().Add(world->NewEntity()).DataType =
            audio->PickUpCollectSoundDataType;
}

}  // namespace game
