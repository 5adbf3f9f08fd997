#include "game/characters/collisions/CollisionCollector.h"

#include "engine/ecs/EcsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

namespace game {

engine::Rigidbody* CollisionCollector::RB() {
    if (engine::Rigidbody* kept = _rb.Get()) return kept;
    engine::Rigidbody* body = GetComponentInChildren<engine::Rigidbody>(true);
    if (!body) {
        // Readers of RB need a mass and a velocity; an object of plain colliders keeps standing
        // still as a kinematic body that only game code moves.
        body = GetGameObject()->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
    }
    _rb = body;
    return body;
}

bool CollisionCollector::IsRegistered() const {
    // The world check keeps a collector whose scene world was destroyed (or whose entity was
    // deleted and its id reused) from writing events into a dead world or onto a stranger.
    return IsEcsInited && EcsFactory::IsValid(PackedEcsEntity());
}

void CollisionCollector::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<CollisionCollector>(world, entity);
    engine::Rigidbody* body = RB();
    if (!body->IsKinematic()) body->SetVelocity(glm::vec3(0.0f));
}

void CollisionCollector::Update() {
    if (IsRegistered()) LastVelocity = RB()->Velocity();
}

CollisionCollector* CollisionCollector::FindOther(const engine::GameObject* object) const {
    CollisionCollector* other = Helper::GetComponentInParentRecursive<CollisionCollector>(object);
    if (!other || other == this || !other->IsRegistered()) return nullptr;
    // Events name both entities by id in one world; a collector of another world has none there.
    if (other->GetEcsWorld() != GetEcsWorld()) return nullptr;
    return other;
}

void CollisionCollector::OnTriggerEnter(engine::Collider* other) {
    RaiseTrigger(PhysicTriggerData::Mode::Enter, other);
}

void CollisionCollector::OnTriggerExit(engine::Collider* other) {
    RaiseTrigger(PhysicTriggerData::Mode::Exit, other);
}

void CollisionCollector::RaiseTrigger(PhysicTriggerData::Mode mode, engine::Collider* collider) {
    if (!collider || !IsRegistered()) return;
    CollisionCollector* other = FindOther(collider->GetGameObject());
    if (!other) return;
    engine::EcsWorld& world = *GetEcsWorld();
    PhysicTriggerData& data = world.GetPool<PhysicTriggerData>().Add(world.NewEntity());
    data.mode = mode;
    data.first = this;
    data.other = other;
    data.triggerCollider = collider;
    data.firstEntity.Set(world, EcsEntity());
    data.otherEntity.Set(world, other->EcsEntity());
}

void CollisionCollector::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsRegistered()) return;
    CollisionCollector* other = FindOther(collision.GetGameObject());
    if (!other) return;
    engine::EcsWorld& world = *GetEcsWorld();
    PhysicCollisionData& data = world.GetPool<PhysicCollisionData>().Add(world.NewEntity());
    data.first = this;
    data.firstVel = LastVelocity;
    data.other = other;
    data.otherVel = other->LastVelocity;
    if (collision.ContactCount() > 0) data.contactPoint = collision.GetContact(0);
    data.firstEntity.Set(world, EcsEntity());
    data.otherEntity.Set(world, other->EcsEntity());
}

}  // namespace game
