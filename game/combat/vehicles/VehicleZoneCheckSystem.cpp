/*
 * Keeps PlayerNearVehicle in line with the trigger events. Run first applies the enter and exit
 * events, then clears the tag from vehicles about to be destroyed. VehicleMountSystem picks the
 * vehicle to mount by this tag, so what is left here decides what a mount press can reach.
 */
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"

#include "engine/physics/Collider.h"
#include "game/frame/messages/Messenger.h"
#include "game/frame/messages/UIEvents.h"

namespace game {

void VehicleZoneCheckSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _nearAndDestroyed = &world.Filter<PlayerNearVehicle>().Inc<GameObjectDestroy>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _drivers = &world.GetPool<RefComponent<VehicleDriver>>();
    _vehicles = &world.GetPool<RefComponent<Vehicle>>();
    _near = &world.GetPool<PlayerNearVehicle>();
}

void VehicleZoneCheckSystem::Run(engine::EcsSystems&) {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        // Events of entities that went since the physics step name ids that may be reused.
        if (!data.firstEntity.IsValid() || !data.otherEntity.IsValid()) continue;
        const int driver = data.firstEntity;
        const int vehicle = data.otherEntity;
        if (!_drivers->Has(driver) || !_vehicles->Has(vehicle)) continue;
        const engine::Collider* zone = data.triggerCollider.Get();
        if (!zone || !zone->CompareTag(vehicleEnterZoneTag)) continue;
        if (data.mode == PhysicTriggerData::Mode::Enter) {
            if (!_near->Has(vehicle)) _near->Add(vehicle);
        } else {
            _near->Del(vehicle);
        }
        // Sent after the tag is written, so a handler that looks at it finds the new state; a
        // repeated enter sends it too.
        Messenger::Send<UIEvent_VehicleZoneChange>();
    }
    // Runs after the events, so a vehicle entered in this same run and already marked for
    // destruction loses the tag again.
    for (int vehicle : *_nearAndDestroyed) {
        _near->Del(vehicle);
        Messenger::Send<UIEvent_VehicleZoneChange>();
    }
}

}  // namespace game
