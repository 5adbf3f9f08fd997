#pragma once
/// Breaks every dying Destroyable into fragments (unless it dies without them), just before the
/// general destruction: its entity goes first with the scene object kept for the kit to break.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class Destroyable;

class DestroyableRayFireSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<Destroyable>>* _destroyables = nullptr;
};

}  // namespace game
