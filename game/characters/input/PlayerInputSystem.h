#pragma once
/// Rewrites the player-input record once a frame from the open in-game screen, with single keys
/// as the desktop fallback; with no in-game screen open the record is blank.
#include "engine/ecs/Ecs.h"
#include "game/characters/input/PlayerInputData.h"

namespace game {

class PlayerInputSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Raises the record, blank, on the scene's event bus.
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
};

}  // namespace game
