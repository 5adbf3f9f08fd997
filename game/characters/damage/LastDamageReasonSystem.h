#pragma once
/// Remembers on each live target why it was last hurt (the last request of the frame wins), so
/// that a death can be reported with its cause. The target need not have a Health.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"

namespace game {

class LastDamageReasonSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<DamageComponent>* _damages = nullptr;
};

}  // namespace game
