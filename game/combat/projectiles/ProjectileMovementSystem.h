#pragma once
/// Flies projectiles each frame: counts their flight time, turns them along their velocity when
/// asked, and adds their own gravity (once per frame, on scaled time) on top of the body's.
#include "engine/ecs/Ecs.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class ProjectileMovementSystem final : public engine::IEcsInitSystem,
                                       public engine::IEcsRunSystem,
                                       public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<ProjectilePhysicsMovement>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<ProjectilePhysicsMovement>(); }

private:
    engine::EcsFilter* _projectiles = nullptr;
    engine::EcsPool<ProjectilePhysicsMovement>* _movements = nullptr;
};

}  // namespace game
