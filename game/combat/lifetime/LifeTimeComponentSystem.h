#pragma once
/// Counts every LifeTime up by the scaled frame time, shows what is left, and marks the entity
/// GameObjectDestroy (dropping its LifeTime) once its span is used up. Entities already marked
/// or holding a StopLifeTime are not counted.
#include "engine/ecs/Ecs.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class LifeTimeComponentSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<LifeTime>* _lifeTimes = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
