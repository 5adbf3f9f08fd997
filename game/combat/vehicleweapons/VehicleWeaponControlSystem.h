#pragma once
/// Once a frame, each driven vehicle that carries weapons gets a copy of the player-input record
/// and switches its weapons by the vehicle-weapon joysticks. Vehicles nobody drives are left
/// alone, so their weapons keep whatever they were last told.
#include "engine/ecs/Ecs.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class VehicleWeaponControlSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _vehicles = nullptr;
    engine::EcsPool<RefComponent<VehicleWeaponController>>* _controllers = nullptr;
};

}  // namespace game
