#pragma once
/// Keeps each activation volume's list of bodies from the trigger events and sets the trap's
/// animator bool while the volume holds something; destroyed bodies are dropped every 0.25 s.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/world/hazards/DamageObstacle.h"

namespace game {

class ActivationObstacleSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr float UpdateClearTime = 0.25f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    float _timeToUpdateClear = UpdateClearTime;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _obstacles = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<DamageObstacle>>* _obstacleRefs = nullptr;
};

}  // namespace game
