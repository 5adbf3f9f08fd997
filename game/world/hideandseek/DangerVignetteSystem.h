#pragma once
/// Tints the in-game screen's danger vignette each frame by the nearest monster's distance to the
/// player and by whether any monster is after the player.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class DangerVignetteSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _players = nullptr;
    engine::EcsFilter* _monsters = nullptr;
    engine::EcsPool<GameObjectComponent>* _objects = nullptr;
    engine::EcsPool<AttackTarget>* _attackTargets = nullptr;
};

}  // namespace game
