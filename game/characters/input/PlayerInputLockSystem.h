#pragma once
/// Blanks the player-input record while the player carries LockInput (the look joystick stays
/// when the lock says so).
#include "engine/ecs/Ecs.h"
#include "game/characters/input/PlayerInputData.h"

namespace game {

class PlayerInputLockSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<LockInput>* _locks = nullptr;
};

}  // namespace game
