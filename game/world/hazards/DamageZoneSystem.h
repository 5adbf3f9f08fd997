#pragma once
/// Keeps each damage zone's list of bodies from the trigger events and, at every tick of the
/// zone's cooldown, requests its damage (reason DamageZone) for each body inside with Health.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/health/Health.h"
#include "game/world/hazards/DamageZone.h"

namespace game {

class DamageZoneSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Track(const PhysicTriggerData& data);
    void Tick(DamageZone& zone);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _zones = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<DamageZone>>* _zoneRefs = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
};

}  // namespace game
