/*
 * Drives each harpoon's hook through rest, flight and return. Releasing the aim marks the held
 * harpoon with HarpoonShoot, the shot gives the hook a ProjectilePhysicsMovement, and range or a
 * collision swaps that for HarpoonProjectileMoveBack until the hook is caught and can be shot
 * again. Which of the two components the hook carries decides how UpdateProjectiles treats it,
 * while IsLaunched covers both phases. Init must run first, since it fills the filters and pools
 * used by the other methods.
 */
#include "game/combat/harpoon/HarpoonSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Math.h"
#include "game/combat/weapons/HeldWeapon.h"
#include "game/frame/ecs/EcsFactory.h"

#include <glm/geometric.hpp>

namespace game {

void HarpoonSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _harpoons = &_world->Filter<RefComponent<Harpoon>>().End();
    _releases =
        &_world->Filter<RefComponent<WeaponHolder>>().Inc<ControlledByPlayer>().Inc<FinishAim>().End();
    _shots = &_world->Filter<RefComponent<Harpoon>>().Inc<ProjectileTrajectory>().Inc<HarpoonShoot>().End();
    _hooks = &_world->Filter<RefComponent<HarpoonProjectile>>().End();
    _collisions = &_world->Filter<PhysicCollisionData>().End();
    _harpoonRefs = &_world->GetPool<RefComponent<Harpoon>>();
    _hookRefs = &_world->GetPool<RefComponent<HarpoonProjectile>>();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _shoots = &_world->GetPool<HarpoonShoot>();
    _trajectories = &_world->GetPool<ProjectileTrajectory>();
    _movements = &_world->GetPool<ProjectilePhysicsMovement>();
    _moveBacks = &_world->GetPool<HarpoonProjectileMoveBack>();
    _connectors = &_world->GetPool<HarpoonConnector>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
    _collisionData = &_world->GetPool<PhysicCollisionData>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void HarpoonSystem::Run(engine::EcsSystems&) {
    // State is refreshed first because UpdateShoot tests it, and the release adds HarpoonShoot
    // before UpdateShoot looks for it. Collisions come last, so a hook that hits something takes
    // its first reeling step in the next run.
    UpdateHarpoons();
    UpdateRelease();
    UpdateShoot();
    UpdateProjectiles();
    UpdateProjectileCollision();
}

HarpoonProjectile* HarpoonSystem::HookOf(const Harpoon& harpoon, int& hook) const {
    // An entity id only has meaning in its own world, so a hook packed in another one counts as
    // none. `hook` stays untouched in that case; use it only with a non-null result.
    if (!EcsFactory::IsValid(harpoon.Projectile) || harpoon.Projectile.World.lock().get() != _world) return nullptr;
    hook = harpoon.Projectile.Id;
    return _hookRefs->Has(hook) ? _hookRefs->Get(hook).Value.Get() : nullptr;
}

HarpoonState HarpoonSystem::GetHarpoonState(Harpoon& harpoon) const {
    int hook = 0;
    const HarpoonProjectile* projectile = HookOf(harpoon, hook);
    // Worked out from the hook itself, not from the stored State. A reeling hook still gives
    // Shoot, because IsLaunched stays set until the catch.
    if (!projectile) return HarpoonState::None;
    return projectile->IsLaunched ? HarpoonState::Shoot : HarpoonState::Ready;
}

void HarpoonSystem::CreateProjectile(Harpoon& harpoon, int harpoonEntity) {
    engine::GameObject* prefab = harpoon.ProjectilePrefab.Get();
    engine::Transform* dummy = harpoon.SpawnProjectileDummy.Get();
    if (!prefab || !dummy) {
        if (!harpoon.ReportedMissing)
            engine::Log::Error("HarpoonSystem: the harpoon " + harpoon.GetGameObject()->Name() + " has no " +
                               (prefab ? "SpawnProjectileDummy" : "ProjectilePrefab") + "; it makes no hook");
        harpoon.ReportedMissing = true;
        return;
    }
    const int hook = _world->NewEntity();
    engine::GameObject* object = engine::Instantiate(prefab, dummy->Position(), dummy->Rotation(), dummy);
    // The entity is made before the object, so a failed instantiation has to delete it, or each
    // further attempt would leave an empty entity behind.
    if (!object) {
        _world->DelEntity(hook);  // Instantiate logged why
        return;
    }
    EcsFactory::RegisterInEcs(object, *_world, hook);
    // This link keeps UpdateHarpoons from making another hook in the next run. Weapon below is the
    // link back, without which UpdateProjectiles marks the hook for destruction.
    harpoon.Projectile = _world->PackEntityWithWorld(hook);
    if (HarpoonProjectile* projectile = object->GetComponent<HarpoonProjectile>())
        projectile->Weapon = _world->PackEntityWithWorld(harpoonEntity);
}

void HarpoonSystem::UpdateHarpoons() {
    for (int entity : *_harpoons) {
        Harpoon* harpoon = _harpoonRefs->Get(entity).Value.Get();
        if (!harpoon) continue;
        // A hook whose entity has died is replaced here; State is read afterwards, so the new one
        // can count at once.
        if (!EcsFactory::IsValid(harpoon->Projectile)) CreateProjectile(*harpoon, entity);
        harpoon->State = GetHarpoonState(*harpoon);
        engine::LineRenderer* rope = harpoon->Rope.Get();
        if (!rope) continue;
        const bool out = harpoon->State == HarpoonState::Shoot;
        rope->SetEnabled(out);
        int hook = 0;
        HarpoonProjectile* projectile = HookOf(*harpoon, hook);
        engine::Transform* dummy = harpoon->SpawnProjectileDummy.Get();
        if (!out || !projectile || !dummy) continue;
        if (rope->PositionCount() != 2) rope->SetPositionCount(2);
        rope->SetPosition(0, dummy->Position());
        rope->SetPosition(1, projectile->CachedTransform()->Position());
    }
}

void HarpoonSystem::UpdateRelease() {
    for (int entity : *_releases) {
        const WeaponHolder* holder = _holders->Get(entity).Value.Get();
        const std::optional<int> weapon = holder ? LiveWeaponEntity(*holder, *_world) : std::nullopt;
        if (!weapon || !_harpoonRefs->Has(*weapon) || _shoots->Has(*weapon)) continue;
        _shoots->Add(*weapon);
    }
}

void HarpoonSystem::UpdateShoot() {
    for (int entity : *_shots) {
        Harpoon* harpoon = _harpoonRefs->Get(entity).Value.Get();
        // With the hook out or absent the request starts nothing, so a second release can't
        // relaunch a hook in flight.
        if (!harpoon || harpoon->State != HarpoonState::Ready) continue;
        int hook = 0;
        HarpoonProjectile* projectile = HookOf(*harpoon, hook);
        if (!projectile) continue;
        StartProjectileMove(hook, *projectile, _trajectories->Get(entity));
        if (engine::Animator* animator = harpoon->Animator.Get())
            animator->SetTrigger(harpoon->AttackAnimationTriggerName);
        if (engine::ParticleSystem* flash = harpoon->MuzzleFlash.Get()) flash->Play();
        _sounds->Add(_world->NewEntity()).DataType = harpoon->ShootSoundType;
    }
}

void HarpoonSystem::StartProjectileMove(int hook, HarpoonProjectile& projectile,
                                        const ProjectileTrajectory& trajectory) {
    engine::Transform* transform = projectile.CachedTransform();
    engine::Rigidbody* body = projectile.Body();
    ProjectilePhysicsMovement& movement =
        _movements->Has(hook) ? _movements->Get(hook) : _movements->Add(hook);
    movement = ProjectilePhysicsMovement{};
    movement.Transform = transform;
    movement.Rigidbody = body;
    movement.Gravity = trajectory.Gravity;
    movement.StartVelocity = trajectory.StartVelocity;
    movement.StartPosition = trajectory.StartPosition;
    movement.LookRotation = true;
    // Both the transform and the entity leave the gun, so the hook no longer follows the weapon;
    // the catch in UpdateProjectiles restores both links.
    transform->SetParent(nullptr, true);
    EcsFactory::Unparent(hook, *_world);
    projectile.IsLaunched = true;
    // The body rests kinematic on the gun. It has to become dynamic before the start velocity is
    // applied, since a kinematic body doesn't respond to forces.
    if (body) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetIsKinematic(false);
        body->AddForce(trajectory.StartVelocity, engine::ForceMode::VelocityChange);
    }
    if (engine::Collider* collider = projectile.CachedCollider()) collider->SetEnabled(true);
}

void HarpoonSystem::StartProjectileMoveBack(int hook, HarpoonProjectile& projectile) {
    // Kinematic and without collisions, the hook goes where UpdateProjectiles moves it. The Has
    // checks let a second call change nothing, as when several collisions of one hook arrive
    // together.
    if (engine::Rigidbody* body = projectile.Body()) body->SetIsKinematic(true);
    if (engine::Collider* collider = projectile.CachedCollider()) collider->SetEnabled(false);
    if (_movements->Has(hook)) _movements->Del(hook);
    if (!_moveBacks->Has(hook)) _moveBacks->Add(hook);
}

void HarpoonSystem::UpdateProjectiles() {
    const float step = engine::Time::DeltaTime();
    for (int hook : *_hooks) {
        HarpoonProjectile* projectile = _hookRefs->Get(hook).Value.Get();
        Harpoon* harpoon = nullptr;
        int weapon = 0;
        std::shared_ptr<engine::EcsWorld> weaponWorld;
        // The harpoon is looked up only when the hook's component is present and its weapon is
        // alive in this world, so past the check below `projectile` is not null.
        if (projectile && projectile->Weapon.Unpack(weaponWorld, weapon) && weaponWorld.get() == _world &&
            _harpoonRefs->Has(weapon))
            harpoon = _harpoonRefs->Get(weapon).Value.Get();
        engine::Transform* dummy = harpoon ? harpoon->SpawnProjectileDummy.Get() : nullptr;
        if (!harpoon || !dummy) {
            if (!_destroys->Has(hook)) _destroys->Add(hook);
            continue;
        }
        engine::Transform* transform = projectile->CachedTransform();
        engine::GameObject* trail = projectile->Trail.Get();
        const glm::vec3 seat = dummy->Position();
        const glm::vec3 position = transform->Position();
        if (_movements->Has(hook)) {
            const glm::vec3 away = position - seat;
            // Compares squares to avoid a root: with ShootRange 100 the hook turns back once the
            // squared distance exceeds 10000.
            if (glm::dot(away, away) > harpoon->ShootRange * harpoon->ShootRange)
                StartProjectileMoveBack(hook, *projectile);
            if (trail) trail->SetActive(true);
        } else if (_moveBacks->Has(hook)) {
            const float distance = glm::length(seat - position);
            // The catch undoes what the shot changed: IsLaunched, the parents and the pose at the
            // seat. Body and collider got their resting state back in StartProjectileMoveBack.
            if (distance <= harpoon->StopProjectileMoveBackRange) {
                _moveBacks->Del(hook);
                projectile->IsLaunched = false;
                transform->SetParent(dummy, false);
                transform->SetLocalPosition(glm::vec3(0.0f));
                transform->SetLocalRotation(engine::Quat::Identity());
                EcsFactory::SetParent(hook, weapon, *_world);
                if (_connectors->Has(hook)) {
                    // Destroying the joint lets the hooked body go; removing the connector lets
                    // the hook take a new body on the next shot.
                    if (engine::FixedJoint* joint = _connectors->Get(hook).FixedJoint.Get())
                        engine::Object::Destroy(joint);
                    _connectors->Del(hook);
                }
            } else {
                const float reach = harpoon->ProjectileSpeed * step;
                // At speed 30 and a step of 0.02 the reach is 0.6, so a hook 3 units away covers a
                // fifth of the path. A distance within reach ends exactly on the seat, which
                // prevents overshooting and a division by zero.
                const glm::vec3 target =
                    distance <= reach ? seat : position + (seat - position) * (reach / distance);
                if (engine::Rigidbody* body = projectile->Body())
                    body->MovePosition(target);
                else
                    transform->SetPosition(target);
                if (trail) trail->SetActive(false);
            }
        } else if (trail) {
            trail->SetActive(false);
        }
    }
}

void HarpoonSystem::UpdateProjectileCollision() {
    for (int event : *_collisions) {
        const PhysicCollisionData& data = _collisionData->Get(event);
        if (!data.firstEntity.IsValid()) continue;
        const int hook = data.firstEntity;
        if (!_hookRefs->Has(hook)) continue;
        HarpoonProjectile* projectile = _hookRefs->Get(hook).Value.Get();
        // A reeling hook still passes, so if its first collision offered no body to hook, another
        // one in the same run may.
        if (!projectile || !projectile->IsLaunched) continue;
        StartProjectileMoveBack(hook, *projectile);
        TryConnectCollisionObject(data, hook, *projectile);
    }
}

void HarpoonSystem::TryConnectCollisionObject(const PhysicCollisionData& collision, int hook,
                                              HarpoonProjectile& projectile) {
    if (_connectors->Has(hook)) return;
    CollisionCollector* other = collision.other.Get();
    engine::Rigidbody* body = other ? other->RB() : nullptr;
    // Scenery without a body, or with a kinematic one, isn't hooked and the hook returns empty.
    // The connector stores the other entity, so that must be valid too.
    if (!body || body->IsKinematic() || !collision.otherEntity.IsValid()) return;
    engine::FixedJoint* joint = projectile.GetGameObject()->AddComponent<engine::FixedJoint>();
    // The hook's own body is already kinematic here, so the joint makes the other body follow it
    // to the gun.
    joint->connectedBody = engine::ObjRef<engine::Rigidbody>(body);
    HarpoonConnector& connector = _connectors->Add(hook);
    connector.PackedEntity = collision.otherEntity.packedEntity;
    connector.FixedJoint = joint;
}

}  // namespace game
