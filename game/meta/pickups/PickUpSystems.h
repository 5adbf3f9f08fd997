#pragma once
/// The pick-up rows of the sandbox pipeline before the granting: hiding for good once every
/// reward is held, coming back once the respawn pause is over, the ad badge, and turning trigger
/// entries of a collector into PickUpCollision touches.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/meta/pickups/PickUpCollector.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/meta/pickups/PickUpItem.h"

namespace game {

/// A shown pick-up whose rewards are all held gets WasCheckDisableByReward and is made inactive;
/// it is never checked or shown again by this system.
class DisablePickUpItemsByRewardSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _items = nullptr;
    engine::EcsPool<RefComponent<PickUpItem>>* _refs = nullptr;
    engine::EcsPool<WasCheckDisableByReward>* _disabled = nullptr;
};

/// A respawning pick-up whose Cooldown is gone is shown again, unless it was hidden for good.
class PickUpItemsRespawnSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _items = nullptr;
    engine::EcsPool<RefComponent<PickUpItem>>* _refs = nullptr;
};

/// The ad badge is shown exactly while the pick-up asks for an ad.
class PickUpViewSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _items = nullptr;
    engine::EcsPool<RefComponent<PickUpItem>>* _refs = nullptr;
};

/// A trigger entry told to a pick-up's collector by a collector's one makes a PickUpCollision on a
/// new entity; exits are ignored.
class PickUpCollisionSystem final : public engine::IEcsInitSystem,
                                    public engine::IEcsRunSystem,
                                    public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<PhysicTriggerData>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<PickUpCollision>(); }

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<PickUpItem>>* _items = nullptr;
    engine::EcsPool<RefComponent<PickUpCollector>>* _collectors = nullptr;
    engine::EcsPool<PickUpCollision>* _collisions = nullptr;
};

void RegisterPickUpSystems();

}  // namespace game
