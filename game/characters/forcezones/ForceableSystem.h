#pragma once
/// Turns each Forceable's summed zone push into motion, once a frame: a character's momentum
/// grows by it, any other body's velocity does, until the body already moves along the push at
/// least as fast as the push's size.
#include "engine/ecs/Ecs.h"
#include "game/characters/forcezones/Forceable.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class CharacterMovement;

class ForceableSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _forceables = nullptr;
    engine::EcsPool<RefComponent<Forceable>>* _forceablePool = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _movements = nullptr;
};

}  // namespace game
