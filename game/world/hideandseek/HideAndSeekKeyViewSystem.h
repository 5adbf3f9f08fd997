#pragma once
/// Shows the survivor player's key model exactly while the player holds the exit key.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/SurvivorComponent.h"

namespace game {

class HideAndSeekKeyViewSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _survivorPlayers = nullptr;
    engine::EcsPool<RefComponent<SurvivorComponent>>* _survivors = nullptr;
    engine::EcsPool<HasRoomExitKey>* _keys = nullptr;
};

}  // namespace game
