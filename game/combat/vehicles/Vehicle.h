#pragma once
/// The base of every drivable vehicle kind and the driver component on a character that can
/// drive. The kinds and the mounting systems build on these; the player's view and the footsteps
/// only read whether a vehicle is driven and how fast it goes.
#include "engine/physics/Collider.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class VehicleDriver;

/// Every kind is found through RefComponent<Vehicle>, whatever its own class.
class Vehicle : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Vehicle>(world, entity); }

    virtual void OnPlayerMount(VehicleDriver& driver) = 0;
    virtual void OnPlayerUnmount(VehicleDriver& driver) = 0;
    /// Once a frame while driven, with a copy of the player's input.
    virtual void Control(PlayerInputData input) = 0;
    virtual float Speed() const = 0;
    virtual bool HasDriver() const = 0;

    /// The driver while the vehicle is driven, else none.
    VehicleDriver* Driver() const { return _driver.Get(); }

protected:
    engine::ObjRef<VehicleDriver> _driver;
};

/// On a character that can drive (the player): the vehicle it drives, none on foot.
class VehicleDriver : public AEcsComponent {
public:
    Vehicle* VehicleControlled() const { return _vehicleControlled.Get(); }
    void SetVehicleControlled(Vehicle* vehicle) { _vehicleControlled = engine::ObjRef<Vehicle>(vehicle); }

    /// The character's own colliders, collected at mounting and switched back on at unmounting.
    std::vector<engine::ObjRef<engine::Collider>> colliders;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<VehicleDriver>(world, entity);
    }

    template <class V>
    void Visit(V&) {}

private:
    engine::ObjRef<Vehicle> _vehicleControlled;
};

}  // namespace game
