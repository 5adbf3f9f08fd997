#pragma once
/// Once a frame, each driving character's vehicle gets a copy of the player-input record (its
/// control law runs with the frame time); drivers on foot are skipped.
#include "engine/ecs/Ecs.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class VehicleControlSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _drivers = nullptr;
    engine::EcsPool<RefComponent<Vehicle>>* _vehicles = nullptr;
    engine::EcsPool<RefComponent<VehicleDriver>>* _driverPool = nullptr;
};

}  // namespace game
