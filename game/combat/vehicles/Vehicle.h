#pragma once
/// The base of every drivable vehicle kind and the driver component on a character that can
/// drive. The kinds and the mounting systems build on these; the player's view and the footsteps
/// only read whether a vehicle is driven and how fast it goes.
#include "engine/physics/Collider.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>
#include <vector>

namespace game {

class VehicleDriver;

/// A component of a vehicle's object (or its children) told when a driver gets in and out.
class IVehiclePlayerMountListener {
public:
    virtual ~IVehiclePlayerMountListener() = default;
    virtual void OnPlayerMount() = 0;
    virtual void OnPlayerUnmount() = 0;
};

/// Every kind is found through RefComponent<Vehicle>, whatever its own class.
class Vehicle : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Vehicle>(world, entity); }
    using AEcsComponent::Validate;
    /// False, with " camera is null" after the prefix, when the vehicle has no camera.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    virtual void OnPlayerMount(VehicleDriver& driver) = 0;
    virtual void OnPlayerUnmount(VehicleDriver& driver) = 0;
    /// Once a frame while driven, with a copy of the player's input.
    virtual void Control(PlayerInputData input) = 0;
    virtual float Speed() const = 0;
    virtual bool HasDriver() const = 0;

    /// Sets the driver, runs the kind's seat behaviour, then tells every listener.
    void PlayerMount(VehicleDriver& driver);
    /// Runs the kind's seat behaviour, tells every listener, then clears the driver.
    void PlayerUnmount(VehicleDriver& driver);

    /// The driver while the vehicle is driven, else none.
    VehicleDriver* Driver() const { return _driver.Get(); }
    /// The vehicle's own view; its object is active exactly while the vehicle is driven.
    engine::VirtualCamera* Camera() const { return _camera.Get(); }
    void SetCamera(engine::VirtualCamera* camera) { _camera = engine::ObjRef<engine::VirtualCamera>(camera); }
    /// Every mount listener on the vehicle's object and below it, gathered on first use and kept.
    const std::vector<engine::ObjRef<engine::Component>>& Listeners();

    template <class V>
    void Visit(V& v) {
        v("_camera", _camera);
    }

protected:
    engine::ObjRef<VehicleDriver> _driver;
    engine::ObjRef<engine::VirtualCamera> _camera;

private:
    std::vector<engine::ObjRef<engine::Component>> _listeners;
    bool _listenersBuilt = false;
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

    /// Takes the vehicle, switches the character's colliders off and makes its body kinematic.
    void OnMount(Vehicle& vehicle);
    /// Leaves the vehicle, switches the collected colliders back on and the body dynamic again.
    void OnUnmount(Vehicle& vehicle);

    template <class V>
    void Visit(V&) {}

private:
    engine::ObjRef<Vehicle> _vehicleControlled;
};

}  // namespace game
