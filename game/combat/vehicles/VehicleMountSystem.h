#pragma once
/// Getting in and out: the mount press of the player-input record mounts an on-foot driver into
/// the first vehicle that carries PlayerNearVehicle and unmounts a driving one. A driven vehicle
/// marked for destruction gives its driver back first, and that frame's press is not looked at.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/Pet.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class VehicleMountSystem final : public engine::IEcsInitSystem,
                                 public engine::IEcsRunSystem,
                                 public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<GameObjectDestroy>(); }
    std::vector<std::type_index> OutputTypes() const override { return {}; }

    /// Puts the driver into the vehicle: tags, colliders off, the kind's seat, camera, messages.
    void Mount(VehicleDriver& driver, Vehicle& vehicle);
    /// Takes the driver out of the vehicle it drives, undoing every step of Mount.
    void Unmount(VehicleDriver& driver);

private:
    void SetPetsActive(bool active);

    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _drivers = nullptr;
    engine::EcsFilter* _destroyWithPlayer = nullptr;
    engine::EcsFilter* _pets = nullptr;
    engine::EcsFilter* _nearVehicles = nullptr;
    engine::EcsPool<RefComponent<VehicleDriver>>* _driverPool = nullptr;
    engine::EcsPool<RefComponent<Vehicle>>* _vehiclePool = nullptr;
    engine::EcsPool<RefComponent<Pet>>* _petPool = nullptr;
    engine::EcsPool<PlayerInVehicle>* _inVehicle = nullptr;
    engine::EcsPool<PlayerInside>* _inside = nullptr;
    engine::EcsPool<PlayerNearVehicle>* _near = nullptr;
    engine::EcsPool<DisableTarget>* _disableTarget = nullptr;
    engine::EcsPool<ReplaceTargetSide>* _replaceSide = nullptr;
};

}  // namespace game
