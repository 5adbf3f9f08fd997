/*
 * Reads enter events in which the first entity is the self-destroying object and the other is the
 * body touching it. Nothing is destroyed here: a match just puts the GameObjectDestroy tag on the
 * first entity, and the toucher is left unchanged.
 */
#include "game/world/hazards/DestroySelfByCollisionSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void DestroySelfByCollisionSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _selfDestroying = &world.GetPool<RefComponent<DestroySelfByCollision>>();
    _projectiles = &world.GetPool<Projectile>();
    _harpoons = &world.GetPool<RefComponent<HarpoonProjectile>>();
    _busy = &world.GetPool<IsBusy>();
    _destroys = &world.GetPool<GameObjectDestroy>();
}

void DestroySelfByCollisionSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        if (data.mode != PhysicTriggerData::Mode::Enter || !data.IsValid()) continue;
        CollisionCollector* toucher = data.other.Get();
        const engine::Collider* collider = data.triggerCollider.Get();
        // The event's collider must be solid here, the opposite of the test in DamageZoneSystem.
        if (!toucher || !collider || toucher->RB()->IsKinematic() || collider->IsTrigger()) continue;
        const int self = data.firstEntity;
        const int other = data.otherEntity;
        if (!_selfDestroying->Has(self)) continue;
        if (_busy->Has(other) || _projectiles->Has(other) || _harpoons->Has(other)) continue;
        // Two bodies can enter in the same run, so the tag is added just once.
        if (!_destroys->Has(self)) _destroys->Add(self);
    }
}

}  // namespace game
