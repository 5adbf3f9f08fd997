#pragma once
/// Feeds the player's animator in the scenario modes: how hard the move input is pushed, and
/// whether the player is working on an interaction object.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class Player;
struct InteractionObjectProgress;

class PlayerAnimationSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Animator parameter names the player templates must carry.
    static constexpr const char* kInputParameter = "Input";        // float
    static constexpr const char* kInteractParameter = "Interact";  // bool

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<Player>>* _players = nullptr;
    engine::EcsPool<InteractionObjectProgress>* _progress = nullptr;
};

}  // namespace game
