#pragma once
/// Turns the attack animation events that weapon objects received into WeaponAttackAnimationEvent
/// on their entities, for this frame.
#include "engine/ecs/Ecs.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/shooting/WeaponAnimationEventHandler.h"

namespace game {

class WeaponAnimationEventSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _handlers = nullptr;
    engine::EcsPool<RefComponent<WeaponAnimationEventHandler>>* _refs = nullptr;
    engine::EcsPool<WeaponAttackAnimationEvent>* _events = nullptr;
};

}  // namespace game
