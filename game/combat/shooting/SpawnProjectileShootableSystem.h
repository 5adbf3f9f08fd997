#pragma once
/// Shoots the shootable weapons, in three steps: keeps each weapon's in-hand projectile (reloads it,
/// lights its fuse once the owner aims), pays for each requested shot (shooting at once, or
/// waiting for the attack animation's event), and shoots the waiting shots whose event arrived.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class SpawnProjectileShootableSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void KeepInHandProjectiles();
    void CreateInHandProjectile(int weaponEntity, Shootable& shootable);
    void PayShots();
    void ShootWaitingShots();
    void Shoot(Shootable& shootable, const ProjectileTrajectory& trajectory);
    static bool HasLiveInHandProjectile(const Shootable& shootable);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _shootables = nullptr;
    engine::EcsFilter* _requested = nullptr;
    engine::EcsFilter* _waiting = nullptr;
    engine::EcsPool<RefComponent<Shootable>>* _refs = nullptr;
    engine::EcsPool<ProjectileTrajectory>* _trajectories = nullptr;
    engine::EcsPool<WaitWeaponAttackEvent>* _waits = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
    engine::EcsPool<WeaponOwnerData>* _owners = nullptr;
    engine::EcsPool<AimComponent>* _aims = nullptr;
    engine::EcsPool<LifeTime>* _lifeTimes = nullptr;
    engine::EcsPool<StopLifeTime>* _stops = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
    engine::EcsPool<DieWithoutDamage>* _withoutDamage = nullptr;
    engine::EcsPool<DieWithoutEffect>* _withoutEffect = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

}  // namespace game
