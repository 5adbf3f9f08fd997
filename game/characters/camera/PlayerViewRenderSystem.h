#pragma once
/// Shows the player's own body mesh only while the player drives a vehicle: on foot the
/// first-person camera sits inside it.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class Player;
class VehicleDriver;

class PlayerViewRenderSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<Player>>* _players = nullptr;
    engine::EcsPool<RefComponent<VehicleDriver>>* _drivers = nullptr;
};

}  // namespace game
