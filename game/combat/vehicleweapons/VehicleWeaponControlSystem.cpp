/*
 * Init looks up the event bus, the filter and the pool once, and Run relies on all three, so Init
 * must come first. Run reads the input a single time and hands the same record to the controller
 * of each driven vehicle.
 */
#include "game/combat/vehicleweapons/VehicleWeaponControlSystem.h"

#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/entry/SharedData.h"

namespace game {

void VehicleWeaponControlSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "VehicleWeaponControlSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _vehicles = &world.Filter<RefComponent<VehicleWeaponController>>().Inc<PlayerInside>().End();
    _controllers = &world.GetPool<RefComponent<VehicleWeaponController>>();
}

void VehicleWeaponControlSystem::Run(engine::EcsSystems&) {
    if (_vehicles->GetEntitiesCount() == 0) return;
    const PlayerInputData* found = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // With no record on the bus a default-constructed one goes out, so the controllers still set
    // their weapons.
    const PlayerInputData input = found ? *found : PlayerInputData{};
    for (int entity : *_vehicles)
        if (VehicleWeaponController* controller = _controllers->Get(entity).Value.Get())
            controller->Control(input);
}

}  // namespace game
