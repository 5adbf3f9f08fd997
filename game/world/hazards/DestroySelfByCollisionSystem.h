#pragma once
/// Marks a self-destroying object GameObjectDestroy when a free solid body enters it; projectiles,
/// harpoon hooks, carried objects, kinematic bodies and trigger volumes leave it whole.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hazards/DestroySelfByCollision.h"
#include "game/world/placing/PlacingComponents.h"

namespace game {

class DestroySelfByCollisionSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<DestroySelfByCollision>>* _selfDestroying = nullptr;
    engine::EcsPool<Projectile>* _projectiles = nullptr;
    engine::EcsPool<RefComponent<HarpoonProjectile>>* _harpoons = nullptr;
    engine::EcsPool<IsBusy>* _busy = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
