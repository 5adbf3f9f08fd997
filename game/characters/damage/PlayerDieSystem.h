#pragma once
/// The player's death: reports it with its last damage reason (Unknown when nothing hurt it, a
/// destroy zone say) and takes every pet along.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class PlayerDieSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _players = nullptr;
    engine::EcsFilter* _pets = nullptr;
    engine::EcsPool<LastDamageReason>* _reasons = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
