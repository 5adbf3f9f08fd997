/*
 * Runs the life of a pick-up around the granting: hiding it once its rewards are held, showing it
 * again after its pause, keeping its ad badge current and reporting touches. The systems share no
 * fields; they work together through components on the pick-up's entity and the flags of
 * PickUpItem. PickUpCollisionSystem feeds PickUpGiveRewardSystem, which in turn sets the
 * Respawning flag and the Cooldown that PickUpItemsRespawnSystem waits on.
 */
#include "game/meta/pickups/PickUpSystems.h"

#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/meta/pickups/PickUpGiveRewardSystem.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/ProxyAds.h"

namespace game {

void DisablePickUpItemsByRewardSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // Excluding the mark keeps a hidden pick-up from being tested again in later frames.
    _items = &world.Filter<RefComponent<PickUpItem>>().Exc<WasCheckDisableByReward>().End();
    _refs = &world.GetPool<RefComponent<PickUpItem>>();
    _disabled = &world.GetPool<WasCheckDisableByReward>();
}

void DisablePickUpItemsByRewardSystem::Run(engine::EcsSystems&) {
    for (const int entity : *_items) {
        PickUpItem* item = _refs->Get(entity).Value.Get();
        // A pick-up that still has a reward to give stays unmarked and is tested again on the next
        // run, so it disappears soon after its last reward is obtained by other means.
        if (!item || !item->IsNeedDisable()) continue;
        _disabled->Add(entity);
        item->GetGameObject()->SetActive(false);
    }
}

void PickUpItemsRespawnSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // A pick-up hidden for good while it waited stays hidden: its rewards are all held.
    _items =
        &world.Filter<RefComponent<PickUpItem>>().Exc<Ads::Cooldown>().Exc<WasCheckDisableByReward>().End();
    _refs = &world.GetPool<RefComponent<PickUpItem>>();
}

void PickUpItemsRespawnSystem::Run(engine::EcsSystems&) {
    for (const int entity : *_items) {
        PickUpItem* item = _refs->Get(entity).Value.Get();
        // The filter also matches pick-ups that were never collected, as they have no Cooldown
        // either; the flag tells the ones waiting to return from those.
        if (!item || !item->Respawning) continue;
        item->Respawning = false;
        item->GetGameObject()->SetActive(true);
    }
}

void PickUpViewSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _items = &world.Filter<RefComponent<PickUpItem>>().End();
    _refs = &world.GetPool<RefComponent<PickUpItem>>();
}

void PickUpViewSystem::Run(engine::EcsSystems&) {
    for (const int entity : *_items) {
        const PickUpItem* item = _refs->Get(entity).Value.Get();
        if (!item) continue;
        engine::GameObject* badge = item->AdsView();
        const bool locked = ProxyAds::IsLockOnAds(*item);
        // The state is compared first, so SetActive is called only when the lock has changed and
        // not on every frame.
        if (badge && badge->ActiveSelf() != locked) badge->SetActive(locked);
    }
}

void PickUpCollisionSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _triggers = &_world->Filter<PhysicTriggerData>().End();
    _triggerData = &_world->GetPool<PhysicTriggerData>();
    _items = &_world->GetPool<RefComponent<PickUpItem>>();
    _collectors = &_world->GetPool<RefComponent<PickUpCollector>>();
    _collisions = &_world->GetPool<PickUpCollision>();
}

void PickUpCollisionSystem::Run(engine::EcsSystems&) {
    for (const int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        // Only the entry counts, so a collector standing inside a pick-up does not collect it
        // again until it leaves and enters anew.
        if (data.mode != PhysicTriggerData::Mode::Enter) continue;
        // Both entities are checked before they are turned into plain ids, because the pools below
        // are asked by id.
        if (!data.firstEntity.IsValid() || !data.otherEntity.IsValid()) continue;
        const int itemEntity = data.firstEntity;
        const int collectorEntity = data.otherEntity;
        // The roles are fixed: first is the pick-up, other is the collector. An event with the
        // roles swapped is dropped, so a contact reported from both sides still makes one touch.
        if (!_items->Has(itemEntity) || !_collectors->Has(collectorEntity)) continue;
        // A new entity for each touch lets several touches of the same pick-up or collector exist
        // in one frame.
        PickUpCollision& touch = _collisions->Add(_world->NewEntity());
        touch.Item = _items->Get(itemEntity).Value;
        touch.Collector = _collectors->Get(collectorEntity).Value;
    }
}

void RegisterPickUpSystems() {
    SystemRegistry::Register<DisablePickUpItemsByRewardSystem>("DisablePickUpItemsByRewardSystem");
    SystemRegistry::Register<PickUpItemsRespawnSystem>("PickUpItemsRespawnSystem");
    SystemRegistry::Register<PickUpViewSystem>("PickUpViewSystem");
    SystemRegistry::Register<PickUpCollisionSystem>("PickUpCollisionSystem");
    SystemRegistry::Register<PickUpGiveRewardSystem>("PickUpGiveRewardSystem");
}

}  // namespace game
