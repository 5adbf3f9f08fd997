/*
 * Hands the frame's player input to the vehicle of each driver that has one, through
 * Vehicle::Control. Run works from the bus, filter and pool that Init fetches, so Init must come
 * first.
 */
#include "game/combat/vehicles/VehicleControlSystem.h"

#include "game/frame/entry/SharedData.h"

namespace game {

void VehicleControlSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "VehicleControlSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _drivers = &world.Filter<RefComponent<VehicleDriver>>().End();
    _vehicles = &world.GetPool<RefComponent<Vehicle>>();
    _driverPool = &world.GetPool<RefComponent<VehicleDriver>>();
}

void VehicleControlSystem::Run(engine::EcsSystems&) {
    const PlayerInputData* found = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // Without a record on the bus a default one is passed on, so Control still runs that frame.
    const PlayerInputData input = found ? *found : PlayerInputData{};
    for (int entity : *_drivers) {
        const VehicleDriver* driver = _driverPool->Get(entity).Value.Get();
        if (Vehicle* vehicle = driver ? driver->VehicleControlled() : nullptr) vehicle->Control(input);
    }
}

}  // namespace game
