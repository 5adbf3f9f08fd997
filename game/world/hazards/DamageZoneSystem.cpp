/*
 * Feeds trigger events into the zones' occupant lists, then counts down each zone and damages its
 * occupants when the time is up. Tracking comes first in Run, so a body entering on the frame of a
 * tick is already listed for it. The countdown belongs to the zone, not to the body, so a newcomer
 * may be hurt at once or wait up to a full cooldown.
 */
#include "game/world/hazards/DamageZoneSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/frame/ecs/EcsFactory.h"

#include <algorithm>

namespace game {

void DamageZoneSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _triggers = &_world->Filter<PhysicTriggerData>().End();
    _zones = &_world->Filter<RefComponent<DamageZone>>().End();
    _triggerData = &_world->GetPool<PhysicTriggerData>();
    _zoneRefs = &_world->GetPool<RefComponent<DamageZone>>();
    _healths = &_world->GetPool<RefComponent<Health>>();
}

void DamageZoneSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers) Track(_triggerData->Get(event));
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_zones) {
        DamageZone* zone = _zoneRefs->Get(entity).Value.Get();
        if (!zone) continue;
        zone->CurrentDamageCooldown -= dt;
        if (zone->CurrentDamageCooldown > 0.0f) continue;
        // Set to the full cooldown, not added to the remainder: with 0.5 s and frames of 0.2 s a
        // tick comes every 0.6 s, and one long frame still gives a single tick.
        zone->CurrentDamageCooldown = zone->DamageCooldown;
        Tick(*zone);
    }
}

void DamageZoneSystem::Track(const PhysicTriggerData& data) {
    CollisionCollector* body = data.first.Get();
    const engine::Collider* collider = data.triggerCollider.Get();
    if (!body || !collider || body->RB()->IsKinematic()) return;
    if (!collider->IsTrigger() || !collider->GetComponent<DamageZoneTrigger>()) return;
    if (!data.otherEntity.IsValid() || !_zoneRefs->Has(data.otherEntity)) return;
    DamageZone* zone = _zoneRefs->Get(data.otherEntity).Value.Get();
    if (!zone) return;
    auto& list = zone->Collecters;
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.Get() == body; });
    if (data.mode == PhysicTriggerData::Mode::Enter) {
        if (at == list.end()) list.emplace_back(body);
    } else if (at != list.end()) {
        list.erase(at);
    }
}

void DamageZoneSystem::Tick(DamageZone& zone) {
    auto& list = zone.Collecters;
    // Runs backwards so that erasing entry i leaves the indices still to be visited unchanged.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        CollisionCollector* body = list[static_cast<size_t>(i)].Get();
        if (!body) {
            list.erase(list.begin() + i);
            continue;
        }
        // Such a body is passed over but stays listed, so it is checked again at the next tick.
        if (!body->IsRegistered() || !_healths->Has(body->EcsEntity())) continue;
        EcsFactory::CreateDamageComponent(body->EcsEntity(), *_world, zone.Damage, DamageReason::DamageZone);
    }
}

}  // namespace game
