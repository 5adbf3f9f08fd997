/*
 * Starts a ragdoll when an entity has both a collision event and a heavy damage request in the
 * same run. HasHeavyHit searches the requests, and Run then tags the entity as active and pushes
 * the ragdoll if its layer allows. Events and requests must therefore both still exist when this
 * runs.
 */
#include "game/characters/death/DamageCollisionRagdollSystem.h"

#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/health/Health.h"
#include "game/characters/ragdoll/RagdollConfig.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/frame/settings/AssetsManager.h"

#include <glm/geometric.hpp>

namespace game {

void DamageCollisionRagdollSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<RefComponent<CollisionCollector>>()
                   .Inc<RefComponent<SmartRagdoll>>()
                   .Inc<RefComponent<Health>>()
                   .End();
    _collisions = &_world->Filter<PhysicCollisionData>().End();
    _damages = &_world->Filter<DamageComponent>().End();
    _collectors = &_world->GetPool<RefComponent<CollisionCollector>>();
    _ragdolls = &_world->GetPool<RefComponent<SmartRagdoll>>();
    _healths = &_world->GetPool<RefComponent<Health>>();
    _collisionData = &_world->GetPool<PhysicCollisionData>();
    _damageData = &_world->GetPool<DamageComponent>();
    _active = &_world->GetPool<ActiveRagdollTag>();
}

bool DamageCollisionRagdollSystem::HasHeavyHit(int entity, float threshold) const {
    for (int request : *_damages) {
        const DamageComponent& damage = _damageData->Get(request);
        std::shared_ptr<engine::EcsWorld> world;
        int target = -1;
        // Ids are unique only within a world, so the world is compared along with the id.
        if (damage.To.Unpack(world, target) && world.get() == _world && target == entity &&
            damage.Value >= threshold)
            return true;
    }
    return false;
}

void DamageCollisionRagdollSystem::Run(engine::EcsSystems&) {
    const RagdollConfig* config = AssetsManager::Settings().RagdollConfig.Get();
    // Stands in when the settings name no config, so the thresholds below have values either way.
    const RagdollConfig defaults;
    const RagdollConfig& settings = config ? *config : defaults;
    for (int entity : *_filter) {
        CollisionCollector* collector = _collectors->Get(entity).Value.Get();
        SmartRagdoll* ragdoll = _ragdolls->Get(entity).Value.Get();
        const Health* health = _healths->Get(entity).Value.Get();
        if (!collector || !ragdoll || !health) continue;
        for (int event : *_collisions) {
            const PhysicCollisionData& collision = _collisionData->Get(event);
            // Only events in which this collector was the one notified count.
            if (collision.first.Get() != collector) continue;
            if (!HasHeavyHit(entity, settings.StartRagdollByDamageToMaxHpPercent * health->MaxHp())) continue;
            if (!ragdoll->HasRagdoll()) continue;
            // Tagged before the layer test, so an entity on another layer becomes active without a
            // push; several events in one run add the tag once.
            if (!_active->Has(entity)) _active->Add(entity);
            if (!settings.DetectCollisionRagdollLayer.Contains(collector->GetGameObject()->Layer())) continue;
            const CollisionCollector* other = collision.other.Get();
            if (!other) continue;
            const glm::vec3 from = collector->GetTransform()->Position();
            const glm::vec3 to = other->GetTransform()->Position();
            const float length = glm::length(to - from);
            // Unit vector from this object toward the other: an offset of (3, 4, 0) has length 5
            // and gives (0.6, 0.8, 0). Nearly coinciding positions give a zero direction instead
            // of a division by zero.
            const glm::vec3 direction = length < 0.00001f ? glm::vec3(0.0f) : (to - from) / length;
            ragdoll->TriggerRagdoll(direction, to);
        }
    }
}

}  // namespace game
