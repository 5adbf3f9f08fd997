#pragma once
/// Points every living AI survivor's attack target at its next interaction object to visit: the
/// visiting order is drawn once from the objects that are not the survivor player's goals.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hideandseek/SurvivorComponent.h"

namespace game {

class SurvivorTargetSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _survivors = nullptr;
    engine::EcsFilter* _openObjects = nullptr;
    engine::EcsPool<RefComponent<SurvivorComponent>>* _survivorRefs = nullptr;
    engine::EcsPool<RefComponent<InteractionObject>>* _objectRefs = nullptr;
    engine::EcsPool<AttackTarget>* _targets = nullptr;
};

}  // namespace game
