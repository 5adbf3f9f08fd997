#pragma once
/// Turns the weapon-aim joystick into the aim state of every player-controlled character:
/// AimComponent while it is held, FinishAim in the frame it is let go.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/shooting/ShootingComponents.h"

namespace game {

class PlayerAimSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<AimComponent>* _aims = nullptr;
    engine::EcsPool<FinishAim>* _finishes = nullptr;
};

}  // namespace game
