#pragma once
/// Runs every harpoon: keeps a hook on each gun, shoots it along the aimed line when the player
/// releases the aim, turns it back when it hits something or flies out of range, hooks the body it
/// hit (unless kinematic) with a fixed joint, reels it in at its flight speed and lets go at the gun.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/player/Player.h"
#include "game/combat/harpoon/Harpoon.h"
#include "game/combat/harpoon/HarpoonComponents.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class HarpoonSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// What the harpoon's hook is doing now.
    HarpoonState GetHarpoonState(Harpoon& harpoon) const;

private:
    void UpdateHarpoons();
    void UpdateRelease();
    void UpdateShoot();
    void UpdateProjectiles();
    void UpdateProjectileCollision();
    void CreateProjectile(Harpoon& harpoon, int harpoonEntity);
    void StartProjectileMove(int hook, HarpoonProjectile& projectile, const ProjectileTrajectory& trajectory);
    void StartProjectileMoveBack(int hook, HarpoonProjectile& projectile);
    void TryConnectCollisionObject(const PhysicCollisionData& collision, int hook, HarpoonProjectile& projectile);
    /// The hook's component while its entity is alive in this world; null otherwise.
    HarpoonProjectile* HookOf(const Harpoon& harpoon, int& hook) const;

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _harpoons = nullptr;
    engine::EcsFilter* _releases = nullptr;
    engine::EcsFilter* _shots = nullptr;
    engine::EcsFilter* _hooks = nullptr;
    engine::EcsFilter* _collisions = nullptr;
    engine::EcsPool<RefComponent<Harpoon>>* _harpoonRefs = nullptr;
    engine::EcsPool<RefComponent<HarpoonProjectile>>* _hookRefs = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<HarpoonShoot>* _shoots = nullptr;
    engine::EcsPool<ProjectileTrajectory>* _trajectories = nullptr;
    engine::EcsPool<ProjectilePhysicsMovement>* _movements = nullptr;
    engine::EcsPool<HarpoonProjectileMoveBack>* _moveBacks = nullptr;
    engine::EcsPool<HarpoonConnector>* _connectors = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
    engine::EcsPool<PhysicCollisionData>* _collisionData = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

}  // namespace game
