/*
 * Drives each shot of a shootable weapon from request to launch. A SpawnProjectile request that
 * can be paid for either reaches Shoot at once or leaves a WaitWeaponAttackEvent on the weapon,
 * which holds the shot until a WeaponAttackAnimationEvent is on the same entity. The passes in Run
 * share the pools cached by Init and the in-hand fields of the Shootable, so Init has to come
 * first. Their order lets a charge made in the first pass be fired in the second, and a shot paid
 * in the second be released in the third, within one Run.
 */
#include "game/combat/shooting/SpawnProjectileShootableSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/combat/shooting/ProjectileLauncher.h"
#include "game/combat/weapons/ProxyWeapon.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void SpawnProjectileShootableSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _shootables = &_world->Filter<RefComponent<Shootable>>().End();
    // A request on a weapon without a ProjectileTrajectory does not match, so no ammo is spent on
    // a shot that has no path.
    _requested =
        &_world->Filter<RefComponent<Shootable>>().Inc<SpawnProjectile>().Inc<ProjectileTrajectory>().End();
    _waiting = &_world->Filter<RefComponent<Shootable>>()
                    .Inc<ProjectileTrajectory>()
                    .Inc<WaitWeaponAttackEvent>()
                    .Inc<WeaponAttackAnimationEvent>()
                    .End();
    _refs = &_world->GetPool<RefComponent<Shootable>>();
    _trajectories = &_world->GetPool<ProjectileTrajectory>();
    _waits = &_world->GetPool<WaitWeaponAttackEvent>();
    _datas = &_world->GetPool<WeaponDataComponent>();
    _owners = &_world->GetPool<WeaponOwnerData>();
    _aims = &_world->GetPool<AimComponent>();
    _lifeTimes = &_world->GetPool<LifeTime>();
    _stops = &_world->GetPool<StopLifeTime>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
    _withoutDamage = &_world->GetPool<DieWithoutDamage>();
    _withoutEffect = &_world->GetPool<DieWithoutEffect>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void SpawnProjectileShootableSystem::Run(engine::EcsSystems&) {
    KeepInHandProjectiles();
    PayShots();
    ShootWaitingShots();
}

// Needs both halves: Shoot empties the object reference at once but leaves the packed entity in
// place, so the entity check alone could still pass for a charge that has already been fired.
bool SpawnProjectileShootableSystem::HasLiveInHandProjectile(const Shootable& shootable) {
    return EcsFactory::IsValid(shootable.InHandProjectileEntity) && shootable.InHandProjectile;
}

void SpawnProjectileShootableSystem::KeepInHandProjectiles() {
    for (int entity : *_shootables) {
        Shootable* shootable = _refs->Get(entity).Value.Get();
        if (!shootable || !shootable->PreInstantiateProjectile) continue;
        if (!shootable->InHandProjectile) {
            // The countdown runs only while the hand is empty. With a reload time of 2 and frames
            // of 0.5 s, the fourth such frame brings it to 0 and creates the next charge.
            shootable->ReloadProjectileTime -= engine::Time::DeltaTime();
            if (shootable->ReloadProjectileTime <= 0.0f) {
                // Reset before the creation is tried, so a missing prefab or failed instantiation
                // is retried, and logged, once per reload time instead of every frame.
                shootable->ReloadProjectileTime = shootable->ReloadPreInstantiateProjectileTime;
                CreateInHandProjectile(entity, *shootable);
            }
        }
        // The fuse is lit by the owner's aim and is never stopped again.
        if (!_owners->Has(entity) || !HasLiveInHandProjectile(*shootable)) continue;
        const engine::EcsPackedEntityWithWorld& owner = _owners->Get(entity).Owner;
        if (!EcsFactory::IsValid(owner) || !_aims->Has(owner.Id)) continue;
        const int charge = shootable->InHandProjectileEntity.Id;
        // Takes off the mark that CreateInHandProjectile put on. This repeats in every frame of
        // aiming, not just the first.
        _stops->Del(charge);
        const auto* view = shootable->InHandProjectile->GetComponent<PreInstantiateProjectileView>();
        if (engine::ParticleSystem* effect = view ? view->ActivationByAimEffect.Get() : nullptr;
            effect && !effect->IsPlaying())
            effect->Play();
    }
}

// Makes the charge as a child of the weapon, both as an object under the spawn point and as an
// entity under the weapon's entity. On failure the Shootable's references stay unset, so the
// caller's countdown leads to another try.
void SpawnProjectileShootableSystem::CreateInHandProjectile(int weaponEntity, Shootable& shootable) {
    const engine::GameObject* prefab = shootable.PreInstantiateProjectilePrefab.Get();
    if (!prefab) {
        engine::Log::Error("SpawnProjectileShootableSystem: the Shootable of " +
                           shootable.GetGameObject()->Name() +
                           " holds a projectile in hand but has no PreInstantiateProjectilePrefab");
        return;
    }
    engine::Transform* dummy = shootable.SpawnPoint();
    const int entity = _world->NewEntity();
    engine::GameObject* charge = engine::Instantiate(prefab, dummy->Position(), dummy->Rotation(), dummy);
    if (!charge) {
        _world->DelEntity(entity);  // Instantiate logged why
        return;
    }
    // The entity is bare until this call, so the LifeTime lookup below has to stay after it.
    EcsFactory::RegisterInEcs(charge, *_world, entity);
    EcsFactory::SetParent(entity, weaponEntity, *_world);
    shootable.InHandProjectile = engine::ObjRef<engine::GameObject>(charge);
    shootable.InHandProjectileEntity = _world->PackEntityWithWorld(entity);
    // The charge's death explosion takes the weapon's damage once death consequences exist.
    if (_lifeTimes->Has(entity)) {
        LifeTime& life = _lifeTimes->Get(entity);
        // The weapon's own lifetime replaces whatever the prefab brought, counted from zero. The
        // StopLifeTime added next holds it there until the owner aims.
        life.current = 0.0f;
        life.total = shootable.ProjectileLifeTime;
        if (!_stops->Has(entity)) _stops->Add(entity);
    }
}

// Checks everything that can refuse a shot before touching the ammo, then shoots or leaves a
// waiting mark, and starts the attack animation in both cases.
void SpawnProjectileShootableSystem::PayShots() {
    for (int entity : *_requested) {
        Shootable* shootable = _refs->Get(entity).Value.Get();
        if (!shootable) continue;
        // Comes before the payment, so a request made while the hand is still reloading costs
        // nothing.
        if (shootable->PreInstantiateProjectile && !HasLiveInHandProjectile(*shootable)) continue;
        WeaponData* data = _datas->Has(entity) ? _datas->Get(entity).WeaponData.get() : nullptr;
        if (!data) {
            engine::Log::Error("SpawnProjectileShootableSystem: the weapon " +
                               shootable->GetGameObject()->Name() +
                               " was not equipped through a holder; it has no uses to spend");
            continue;
        }
        // This call both tests and spends. Any new condition that can reject a shot belongs above
        // it, or the ammo is lost without a shot.
        if (!ProxyWeapon::CheckAndSpendAmmo(*data)) continue;
        if (shootable->UseAnimationAttackEvent) {
            if (!_waits->Has(entity)) _waits->Add(entity);
        } else {
            Shoot(*shootable, _trajectories->Get(entity));
        }
        if (engine::Animator* animator = shootable->Animator.Get())
            animator->SetTrigger(shootable->AttackAnimationTriggerName);
    }
}

void SpawnProjectileShootableSystem::ShootWaitingShots() {
    for (int entity : *_waiting) {
        // Removed before the checks, so a shot dropped below does not stay waiting and go off on a
        // later event.
        _waits->Del(entity);
        Shootable* shootable = _refs->Get(entity).Value.Get();
        if (!shootable) continue;
        // A charge that went off in hand takes its paid shot with it.
        if (shootable->PreInstantiateProjectile && !HasLiveInHandProjectile(*shootable)) continue;
        // Uses the trajectory the weapon has now, not the one at payment, so the shot follows aim
        // changes made during the animation.
        Shoot(*shootable, _trajectories->Get(entity));
    }
}

void SpawnProjectileShootableSystem::Shoot(Shootable& shootable, const ProjectileTrajectory& trajectory) {
    ProjectileLauncher::Launch(*_world, shootable, trajectory);
    if (shootable.PreInstantiateProjectile && EcsFactory::IsValid(shootable.InHandProjectileEntity)) {
        // It leaves as the launched projectile: it vanishes without going off.
        const int charge = shootable.InHandProjectileEntity.Id;
        if (!_destroys->Has(charge)) _destroys->Add(charge);
        if (!_withoutDamage->Has(charge)) _withoutDamage->Add(charge);
        if (!_withoutEffect->Has(charge)) _withoutEffect->Add(charge);
        // Emptying the reference makes HasLiveInHandProjectile false immediately and lets
        // KeepInHandProjectiles start the next reload, without waiting for the marked entity to be
        // destroyed.
        shootable.InHandProjectile = engine::ObjRef<engine::GameObject>();
    }
    if (engine::ParticleSystem* flash = shootable.MuzzleFlash.Get()) flash->Play();
    // The sound request gets an entity of its own, so several shots in one frame cannot collide on
    // a single SpawnSound.
    _sounds->Add(_world->NewEntity()).DataType = shootable.ShootSoundType;
}

}  // namespace game
