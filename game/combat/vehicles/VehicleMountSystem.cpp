/*
 * Moves drivers into and out of vehicles and keeps the tags, cameras, pets and messages in step.
 * Run first gives back the driver of a vehicle about to be destroyed; otherwise a mount press
 * sends each driver to Unmount or Mount, depending on whether it already controls a vehicle. The
 * PlayerNearVehicle tags from which Run picks the vehicle to mount are set by
 * VehicleZoneCheckSystem. Mount and Unmount use the pools fetched in Init, so Init must have run.
 */
#include "game/combat/vehicles/VehicleMountSystem.h"

#include "engine/scene/GameObject.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/messages/Messenger.h"
#include "game/frame/messages/UIEvents.h"
#include "game/services/analytics/ProxyAnalytics.h"

namespace game {

namespace {

void SetCameraActive(const Vehicle& vehicle, bool active) {
    if (engine::VirtualCamera* camera = vehicle.Camera()) camera->GetGameObject()->SetActive(active);
}

}  // namespace

void VehicleMountSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "VehicleMountSystem").EventsBus.get();
    engine::EcsWorld& world = systems.GetWorld();
    _drivers = &world.Filter<RefComponent<VehicleDriver>>().End();
    _destroyWithPlayer = &world.Filter<GameObjectDestroy>().Inc<PlayerInside>().End();
    _pets = &world.Filter<RefComponent<Pet>>().End();
    _nearVehicles = &world.Filter<PlayerNearVehicle>().End();
    _driverPool = &world.GetPool<RefComponent<VehicleDriver>>();
    _vehiclePool = &world.GetPool<RefComponent<Vehicle>>();
    _petPool = &world.GetPool<RefComponent<Pet>>();
    _inVehicle = &world.GetPool<PlayerInVehicle>();
    _inside = &world.GetPool<PlayerInside>();
    _near = &world.GetPool<PlayerNearVehicle>();
    _disableTarget = &world.GetPool<DisableTarget>();
    _replaceSide = &world.GetPool<ReplaceTargetSide>();
}

void VehicleMountSystem::Run(engine::EcsSystems&) {
    for (int destroyed : *_destroyWithPlayer) {
        Vehicle* vehicle = _vehiclePool->Has(destroyed) ? _vehiclePool->Get(destroyed).Value.Get() : nullptr;
        // The driver has to leave while the vehicle still exists: Vehicle_Armor, for one, parents
        // the driver's object under its own.
        if (VehicleDriver* driver = vehicle ? vehicle->Driver() : nullptr) Unmount(*driver);
        return;
    }
    const PlayerInputData* input = _bus->TryGetEventBodySingleton<PlayerInputData>();
    if (!input || !input->isVehicleMount) return;
    for (int entity : *_drivers) {
        VehicleDriver* driver = _driverPool->Get(entity).Value.Get();
        if (!driver) continue;
        if (driver->VehicleControlled()) {
            Unmount(*driver);
            // Moving on at once keeps one press from both unmounting and remounting the same
            // driver.
            continue;
        }
        for (int near : *_nearVehicles) {
            Vehicle* vehicle = _vehiclePool->Has(near) ? _vehiclePool->Get(near).Value.Get() : nullptr;
            if (vehicle) Mount(*driver, *vehicle);
            // Just the first tagged entity is tried, even if it holds no live vehicle. Stopping
            // here also matters after Mount, which empties the tag pool behind this filter.
            break;
        }
    }
}

void VehicleMountSystem::Mount(VehicleDriver& driver, Vehicle& vehicle) {
    const int driverEntity = driver.EcsEntity();
    const int vehicleEntity = vehicle.EcsEntity();
    // The Has checks here and below keep Mount from adding a tag twice to an entity that already
    // carries it.
    if (!_inVehicle->Has(driverEntity)) _inVehicle->Add(driverEntity);
    driver.OnMount(vehicle);
    vehicle.PlayerMount(driver);
    SetCameraActive(vehicle, true);
    Messenger::Send<UIEvent_VehicleMount>();
    ProxyAnalytics::VehicleEnter();
    if (!_disableTarget->Has(driverEntity)) _disableTarget->Add(driverEntity);
    if (!_inside->Has(vehicleEntity)) _inside->Add(vehicleEntity);
    (_replaceSide->Has(vehicleEntity) ? _replaceSide->Get(vehicleEntity) : _replaceSide->Add(vehicleEntity))
        .side = BattleSide::Player;
    SetPetsActive(false);
    // The driver's colliders are off now, and a collider switched off raises no trigger exit: no
    // zone is touched any more, so none may stay marked (a later press anywhere would mount it).
    if (_near->Count() > 0) {
        _near->DelAll();
        Messenger::Send<UIEvent_VehicleZoneChange>();
    }
}

// Zone tags cleared by Mount are not put back here: a vehicle is marked again by the next enter
// event that VehicleZoneCheckSystem handles.
void VehicleMountSystem::Unmount(VehicleDriver& driver) {
    Vehicle* vehicle = driver.VehicleControlled();
    // A driver on foot has nothing to undo, so no message or analytics call goes out for it.
    if (!vehicle) return;
    const int driverEntity = driver.EcsEntity();
    const int vehicleEntity = vehicle->EcsEntity();
    SetCameraActive(*vehicle, false);
    _disableTarget->Del(driverEntity);
    _replaceSide->Del(vehicleEntity);
    _inVehicle->Del(driverEntity);
    _inside->Del(vehicleEntity);
    vehicle->PlayerUnmount(driver);
    driver.OnUnmount(*vehicle);
    Messenger::Send<UIEvent_VehicleUnmount>();
    ProxyAnalytics::VehicleExit("unmount");
    SetPetsActive(true);
}

// Acts on the pet entities of the whole world, not just those of the driver who mounts.
void VehicleMountSystem::SetPetsActive(bool active) {
    for (int pet : *_pets)
        if (Pet* component = _petPool->Get(pet).Value.Get()) component->GetGameObject()->SetActive(active);
}

}  // namespace game
