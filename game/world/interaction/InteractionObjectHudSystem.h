#pragma once
/// Drives the in-game screen's progress ring from the player's InteractionObjectProgress and plays
/// its done animation in the frame an object is finished.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/interaction/InteractionComponents.h"

#include <memory>

namespace game {

class InteractionObjectHudSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    std::shared_ptr<engine::EcsEventBus> _bus;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<InteractionObjectProgress>* _progress = nullptr;
};

}  // namespace game
