#pragma once
/// Drops the trigger and collision events whose entities (or trigger collider) are gone, so that
/// later systems read only events about live entities; an emptied event entity disappears.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"

namespace game {

class CollisionCollectorCheckSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
};

}  // namespace game
