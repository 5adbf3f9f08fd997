#pragma once
/// Obstacle hits: every collision in which a marked collider of a damage obstacle touches something
/// with Health hurts it (reason Obstacle) and pushes it, a character by setting its push speed, a
/// body by a force. The activation volume plays no part in this.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/health/Health.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/world/hazards/DamageObstacle.h"

namespace game {

class DamageObstacleSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
    engine::EcsPool<RefComponent<DamageObstacle>>* _obstacles = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _characters = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
};

}  // namespace game
