#pragma once
/// A character with a ragdoll goes limp when a collision comes with a heavy hit in the same frame:
/// a damage request of at least the configured share of its maximum health, and its collector on
/// a layer that detects ragdoll collisions.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class CollisionCollector;
class SmartRagdoll;
class Health;

class DamageCollisionRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    bool HasHeavyHit(int entity, float threshold) const;

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsFilter* _damages = nullptr;
    engine::EcsPool<RefComponent<CollisionCollector>>* _collectors = nullptr;
    engine::EcsPool<RefComponent<SmartRagdoll>>* _ragdolls = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
    engine::EcsPool<DamageComponent>* _damageData = nullptr;
    engine::EcsPool<ActiveRagdollTag>* _active = nullptr;
};

}  // namespace game
