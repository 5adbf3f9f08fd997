/*
 * Turns the frame's collision events into what the projectiles do on impact. Run walks the events,
 * drops those whose projectile is gone, is no projectile or is already marked for destruction, and
 * passes the rest to Impact. Impact decides whether the projectile was spent, lets one handler act
 * by projectile type, asks for the effects and then marks the projectile if it was spent or the
 * handler returned true. A handler that returns false leaves the projectile to ricochet. Init
 * fills the pools and the filter that the other methods use untested, so it has to come first.
 */
#include "game/combat/projectiles/ProjectileCollisionDamageSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Math.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TransformExtensions.h"
#include "game/world/toys/Balloon.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// The area is searched by a short cast upwards; what overlaps the sphere where it starts counts.
constexpr float kAreaCastDistance = 0.1f;

// The result of TryGetLookRotation is not looked at: a contact without a usable normal still gets
// its effect, just unturned.
glm::quat LookAlong(glm::vec3 normal) {
    glm::quat rotation;
    TransformExtensions::TryGetLookRotation(normal, false, rotation);
    return rotation;  // the identity for a zero normal
}

// The struck side, when its collector and entity are both still there.
CollisionCollector* Struck(const PhysicCollisionData& data) {
    // Both halves matter, because the handlers read the collector's body and then write to the
    // entity.
    return data.otherEntity.IsValid() ? data.other.Get() : nullptr;
}

}  // namespace

void ProjectileCollisionDamageSystem::Init(engine::EcsSystems& systems) {
    _settings = &AssetsManager::Settings();
    _world = &systems.GetWorld();
    _collisions = &_world->Filter<PhysicCollisionData>().End();
    _collisionData = &_world->GetPool<PhysicCollisionData>();
    _projectiles = &_world->GetPool<Projectile>();
    _movements = &_world->GetPool<ProjectilePhysicsMovement>();
    _healths = &_world->GetPool<RefComponent<Health>>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
}

void ProjectileCollisionDamageSystem::Run(engine::EcsSystems&) {
    for (int event : *_collisions) {
        // A copy: the impact makes entities and objects, which may move pooled data.
        const PhysicCollisionData data = _collisionData->Get(event);
        // The handle is tested before it becomes a plain index, since an index no longer tells
        // whether its entity is alive.
        if (!data.firstEntity.IsValid()) continue;
        const int entity = data.firstEntity;
        // Later impacts of a projectile that an earlier one marked this frame are skipped.
        if (!_projectiles->Has(entity) || _destroys->Has(entity)) continue;
        Impact(entity, data);
    }
}

bool ProjectileCollisionDamageSystem::NeedDestroy(const Projectile& projectile, int entity) const {
    // The count is that of earlier impacts, so a RicochetCount of 0 means spent at the first
    // contact (0 >= 0).
    if (projectile.CurrentRicochetCount >= projectile.RicochetCount) return true;
    // Without a movement record there is no launch speed to compare with, and the ricochet count
    // alone can end the projectile.
    if (!_movements->Has(entity)) return false;
    const ProjectilePhysicsMovement& movement = _movements->Get(entity);
    const engine::Rigidbody* body = movement.Rigidbody.Get();
    const float launch = engine::Vec3::SqrMagnitude(movement.StartVelocity);
    // Launched at rest, it has no speed to lose.
    if (!body || !(launch > 0.0f)) return false;
    // The setting is a share of the squared speed. With 0.25 and a launch at 20, a body now at 10
    // gives 100 / 400 = 0.25 and is spent: it has to fall to half its launch speed, not to a
    // quarter.
    return _settings->ProjectileMaxVelocityPercentToDestroy >=
           engine::Vec3::SqrMagnitude(body->Velocity()) / launch;
}

void ProjectileCollisionDamageSystem::SpawnEffect(const SpawnEffectData& data,
                                                  const engine::ContactPoint& contact) {
    EcsFactory::CreateSpawnEffect(data, contact.Point, LookAlong(contact.Normal));
}

void ProjectileCollisionDamageSystem::SpawnEffect(const SpawnEffectData& data,
                                                  const engine::ContactPoint& contact,
                                                  engine::Transform* parent, int parentEntity) {
    EcsFactory::CreateSpawnEffect(data, contact.Point, LookAlong(contact.Normal), parent, parentEntity);
}

void ProjectileCollisionDamageSystem::Impact(int entity, const PhysicCollisionData& data) {
    bool done = false;
    bool spent = false;
    {
        // The reference is confined to this block, because the handlers below create entities and
        // components that may move the pool's data.
        Projectile& projectile = _projectiles->Get(entity);
        // Tested before the count rises: with 3 ricochets the fourth impact is the last.
        spent = NeedDestroy(projectile, entity);
        ++projectile.CurrentRicochetCount;
    }
    // Copied after the count was raised. Changes to this copy would not reach the pool.
    const Projectile projectile = _projectiles->Get(entity);
    // There is no default: a value outside the enumerators does nothing and leaves `done` false,
    // so such a projectile flies on until it is spent.
    switch (projectile.ProjectileType) {
        case ProjectileType::Damage:
            done = projectile.DamageRadius > 0.0f ? AreaDamage(projectile, entity)
                                                  : DirectDamage(projectile, data);
            break;
        case ProjectileType::Transformation:
            done = Transformation(projectile, data);
            break;
        case ProjectileType::Sticker:
            done = Sticker(projectile, data);
            break;
        case ProjectileType::SpawnBlackHole:
            done = SpawnBlackHole(projectile, data);
            break;
        case ProjectileType::Balloon:
            done = TieBalloon(projectile, data);
            break;
    }

    const engine::ContactPoint& contact = data.contactPoint;
    // Asked for whatever the handler returned, so a plain ricochet shows its hit effect as well.
    SpawnEffect(projectile.HitEffectData, contact);
    // The hole is attached to the collider that was met, not to the collector's object, so it
    // moves with the part that was hit.
    engine::Collider* struckCollider = contact.OtherCollider.Get();
    CollisionCollector* struck = data.other.Get();
    if (struckCollider && struck && struck->IsRegistered())
        SpawnEffect(projectile.HoleEffectData, contact, struckCollider->GetTransform(), data.otherEntity);

    // `spent` is acted on only here, after the handler ran, so the last impact still does its
    // work. GetOrCreate accepts a mark that is already there.
    if (spent || done) EcsFactory::GetOrCreate<GameObjectDestroy>(entity, *_world);
}

// The area is centred on the projectile's own position, not on the contact point. Targets receive
// the full damage wherever they are inside the radius; distance plays no part in it.
bool ProjectileCollisionDamageSystem::AreaDamage(const Projectile& projectile, int entity) {
    const engine::Transform* transform = projectile.Transform.Get();
    if (!transform) return false;
    const glm::vec3 origin = transform->Position();
    const std::vector<engine::RaycastHit> hits = engine::Physics::SphereCastAll(
        origin, projectile.DamageRadius, engine::Vec3::Up(), kAreaCastDistance,
        projectile.RaycastLayerMask.value, engine::QueryTriggerInteraction::Ignore);
    std::vector<int> damaged;
    for (const engine::RaycastHit& hit : hits) {
        // The push comes before the health tests, so loose bodies without health are thrown too.
        if (engine::Rigidbody* body = hit.GetRigidbody())
            body->AddExplosionForce(projectile.ForceExplosion, origin, projectile.DamageRadius, 0.0f,
                                    projectile.ForceMode);
        const engine::Collider* collider = hit.GetCollider();
        if (!collider) continue;
        // Two colliders of one character lead to one health: it is damaged once per impact.
        Health* health = Helper::GetComponentInParentRecursive<Health>(collider->GetGameObject());
        // The health must be registered in this world and its entity alive, or the index taken
        // below could mean a different entity here.
        if (!health || !health->IsEcsInited || health->GetEcsWorld() != _world ||
            !EcsFactory::IsValid(health->PackedEcsEntity()))
            continue;
        const int target = health->EcsEntity();
        // A projectile with a health of its own does not damage itself.
        if (target == entity || std::find(damaged.begin(), damaged.end(), target) != damaged.end()) continue;
        EcsFactory::CreateDamageComponent(target, *_world, projectile.Damage, DamageReason::Projectile);
        damaged.push_back(target);
    }
    // Pushing alone is not work done: a blast that reaches no health leaves the projectile in
    // flight unless it was already spent.
    return !damaged.empty();
}

bool ProjectileCollisionDamageSystem::DirectDamage(const Projectile& projectile,
                                                   const PhysicCollisionData& data) {
    // Unlike the area search, this looks at the struck entity itself and does not climb to a
    // parent's health.
    if (!data.otherEntity.IsValid() || !_healths->Has(data.otherEntity)) return false;
    EcsFactory::CreateDamageComponent(data.otherEntity, *_world, projectile.Damage, DamageReason::Projectile);
    return true;
}

bool ProjectileCollisionDamageSystem::Transformation(const Projectile& projectile,
                                                     const PhysicCollisionData& data) {
    CollisionCollector* struck = Struck(data);
    if (!struck) return false;
    const engine::Rigidbody* body = struck->RB();
    if (!body || body->IsKinematic()) return false;  // fixed things stay what they are
    const engine::GameObject* prefab = projectile.TransformationObjectPrefab.Get();
    // Tested before the target is marked, so that a missing template cannot make the struck object
    // vanish with nothing in its place.
    if (!prefab) {
        engine::Log::Error(
            "ProjectileCollisionDamageSystem: a Transformation projectile has no "
            "TransformationObjectPrefab; " +
            struck->GetGameObject()->Name() + " is left as it is");
        return false;
    }
    const int target = data.otherEntity;
    // It vanishes: no death explosion, effect, ragdoll or fragments.
    EcsFactory::GetOrCreate<GameObjectDestroy>(target, *_world);
    EcsFactory::GetOrCreate<DieWithoutDamage>(target, *_world);
    EcsFactory::GetOrCreate<DieWithoutEffect>(target, *_world);
    EcsFactory::GetOrCreate<DieWithoutRagdoll>(target, *_world);
    EcsFactory::GetOrCreate<DieWithoutRayFire>(target, *_world);
    // Raised by the up vector from the old object's origin. The old object is merely marked at
    // this point, not yet removed by this method.
    const glm::vec3 at = struck->GetTransform()->Position() + engine::Vec3::Up();
    if (engine::GameObject* made = engine::Instantiate(prefab, at, engine::Quat::Identity()))
        EcsFactory::RegisterInEcs(made, *_world);
    // True even if Instantiate gave nothing, because the target is already marked by then.
    return true;
}

bool ProjectileCollisionDamageSystem::Sticker(const Projectile& projectile, const PhysicCollisionData& data) {
    CollisionCollector* struck = Struck(data);
    if (!struck) return false;
    const engine::GameObject* prefab = projectile.StickerPrefab.Get();
    if (!prefab) {
        engine::Log::Error(
            "ProjectileCollisionDamageSystem: a Sticker projectile has no StickerPrefab; nothing "
            "sticks to " +
            struck->GetGameObject()->Name());
        return false;
    }
    // The sticker hangs on the body's object where there is one, so it follows what the physics
    // moves; otherwise it hangs on the collector's object.
    engine::Rigidbody* body = struck->RB();
    engine::Transform* host = body ? body->GetTransform() : struck->GetTransform();
    // Taken before the sticker joins the host's tree.
    const std::vector<engine::Collider*> hostColliders =
        host->GetGameObject()->GetComponentsInChildren<engine::Collider>(true);

    const engine::ContactPoint& contact = data.contactPoint;
    engine::GameObject* sticker = engine::Instantiate(prefab, contact.Point, LookAlong(contact.Normal));
    if (!sticker) return false;  // Instantiate logged why
    sticker->GetTransform()->SetParent(host, true);
    // Pairs every sticker collider with every host collider, so 2 and 5 make 10 ignored pairs.
    // Without this the sticker, which starts in contact, would push against its host. The host
    // list holds none of the sticker's colliders, so none is paired with itself.
    for (const engine::Collider* own : sticker->GetComponentsInChildren<engine::Collider>(true))
        for (const engine::Collider* other : hostColliders) engine::Physics::IgnoreCollision(*own, *other);

    // The entity is made first and handed to the registration, because its index is needed for the
    // parent link below.
    const int stickerEntity = _world->NewEntity();
    EcsFactory::RegisterInEcs(sticker, *_world, stickerEntity);
    // It goes with what it sticks to.
    EcsFactory::SetParent(stickerEntity, data.otherEntity, *_world);
    return true;
}

// The struck side is not consulted, so a hole opens even where the collector or its entity is
// already gone.
bool ProjectileCollisionDamageSystem::SpawnBlackHole(const Projectile& projectile,
                                                     const PhysicCollisionData& data) {
    const engine::GameObject* prefab = projectile.BlackHolePrefab.Get();
    if (!prefab) {
        engine::Log::Error("ProjectileCollisionDamageSystem: a SpawnBlackHole projectile has no BlackHolePrefab");
        return false;
    }
    const engine::ContactPoint& contact = data.contactPoint;
    // Moved off the surface along the normal: contact (0, 0, 0), normal (0, 1, 0) and offset 2
    // give (0, 2, 0).
    const glm::vec3 at = contact.Point + contact.Normal * projectile.BlackHoleSpawnOffsetLenght;
    if (engine::GameObject* made = engine::Instantiate(prefab, at, LookAlong(contact.Normal)))
        EcsFactory::RegisterInEcs(made, *_world);
    return true;
}

bool ProjectileCollisionDamageSystem::TieBalloon(const Projectile& projectile, const PhysicCollisionData& data) {
    const engine::GameObject* prefab = projectile.BalloonPrefab.Get();
    if (!prefab) return false;  // a balloon gun without balloons only ricochets
    CollisionCollector* struck = Struck(data);
    // Without a body to carry, the balloon is still made and registered, but its joint is left as
    // the template has it.
    engine::Rigidbody* load = struck ? struck->RB() : nullptr;
    const engine::ContactPoint& contact = data.contactPoint;
    engine::GameObject* made = engine::Instantiate(prefab, contact.Point, engine::Quat::Identity());
    if (!made) return false;  // Instantiate logged why
    const Balloon* balloon = made->GetComponent<Balloon>();
    engine::SpringJoint* joint = balloon ? balloon->SpringJoint() : nullptr;
    // The joint named by the Balloon component comes first; the search through the children is the
    // fallback when there is no such component or it names none.
    if (!joint) joint = made->GetComponentInChildren<engine::SpringJoint>(true);
    if (joint && load) {
        joint->SetConnectedBody(load);
        // A connected anchor is given in the connected body's local space, so the world contact
        // point is converted. The string then stays at the struck spot as the load turns.
        joint->SetConnectedAnchor(load->GetTransform()->InverseTransformPoint(contact.Point));
    }
    EcsFactory::RegisterInEcs(made, *_world);
    return true;
}

}  // namespace game
