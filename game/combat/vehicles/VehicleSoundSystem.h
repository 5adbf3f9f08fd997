#pragma once
/// Engine sound: each vehicle's source is on exactly while the vehicle is driven (started when it
/// is not playing), and its pitch follows the speed, clamped to the sound's range, driven or not.
#include "engine/ecs/Ecs.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleSound.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class VehicleSoundSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _sounds = nullptr;
    engine::EcsPool<RefComponent<VehicleSound>>* _soundPool = nullptr;
    engine::EcsPool<RefComponent<Vehicle>>* _vehicles = nullptr;
};

}  // namespace game
