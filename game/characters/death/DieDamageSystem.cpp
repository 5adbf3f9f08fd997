/*
 * Lets dying objects explode. Run walks the entities marked for destruction that carry an
 * explosion and do not die without damage, and Explode gathers the colliders around each one,
 * sorts them and works from the nearest outwards. For each collider it finds the health above it,
 * pushes the character or body, and files a damage request. _hits and _handled are scratch buffers
 * reused between explosions.
 */
#include "game/characters/death/DieDamageSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/death/DeathComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

namespace {

// Casts list overlaps at the start all at distance 0, in whatever order the broadphase gave; a
// stable order (nearest, then the older collider) keeps explosions repeatable.
bool HitBefore(const engine::RaycastHit& a, const engine::RaycastHit& b) {
    // Ties are settled by object id, so two overlaps at distance 0 with indices 7 and 4 come out
    // as 4, then 7. Generation matters only when a slot number is equal.
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    const engine::ObjectId ia = a.ColliderRef.Id();
    const engine::ObjectId ib = b.ColliderRef.Id();
    if (ia.Index != ib.Index) return ia.Index < ib.Index;
    return ia.Generation < ib.Generation;
}

// Guards the division: a character standing exactly at the centre gets no push instead of an
// invalid vector.
glm::vec3 DirectionOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 0.00001f ? glm::vec3(0.0f) : v / length;
}

}  // namespace

void DieDamageSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<RefComponent<DieDamageComponent>>()
                   .Inc<GameObjectDestroy>()
                   .Exc<DieWithoutDamage>()
                   .End();
    _explosions = &_world->GetPool<RefComponent<DieDamageComponent>>();
    _characters = &_world->GetPool<RefComponent<CharacterMovement>>();
}

void DieDamageSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        const DieDamageComponent* explosion = _explosions->Get(entity).Value.Get();
        if (explosion) Explode(entity, *explosion);
    }
}

void DieDamageSystem::Explode(int entity, const DieDamageComponent& explosion) {
    engine::GameObject* self = explosion.GetGameObject();
    const glm::vec3 centre = explosion.GetTransform()->Position();
    const int mask = Helper::CalculateLayerMask(self->Layer(), false);
    // The sphere is swept just 0.1 upwards, so this is in effect an overlap test around the
    // centre. Only the first count entries of _hits are valid afterwards; the rest may be left
    // from an earlier explosion.
    const int count = engine::Physics::SphereCastNonAlloc(
        centre, explosion.DamageRadius, glm::vec3(0.0f, 1.0f, 0.0f), _hits, 0.1f, static_cast<uint32_t>(mask),
        engine::QueryTriggerInteraction::Ignore);
    std::sort(_hits.begin(), _hits.begin() + count, HitBefore);

    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = _hits[static_cast<size_t>(i)];
        engine::Collider* collider = hit.GetCollider();
        if (!collider) continue;
        // The search climbs from the collider through its parents, so several colliders of one
        // target can lead to the same Health.
        Health* health = Helper::GetComponentInParentRecursive<Health>(collider->GetGameObject());
        if (!health || !health->IsEcsInited) continue;
        const int target = health->EcsEntity();
        // Entity numbers mean something only within their own world, so both are compared before
        // the dying object is ruled out as its own victim.
        if (target == entity && health->GetEcsWorld() == _world) continue;
        if (std::find(_handled.begin(), _handled.end(), health) != _handled.end()) continue;

        if (health->GetEcsWorld() == _world && _world->IsEntityAlive(target) && _characters->Has(target)) {
            // Force is assigned, not added, and does not fade with distance: a character 3 units
            // along +x with CharacterAddVelocity 10 gets (10, 0, 0), the same as one at 1 unit. A
            // later explosion in the same pass replaces it.
            if (CharacterMovement* character = _characters->Get(target).Value.Get())
                character->Force = DirectionOrZero(character->GetTransform()->Position() - centre) *
                                   explosion.CharacterAddVelocity;
        } else if (engine::Rigidbody* body = collider->AttachedRigidbody()) {
            body->AddExplosionForce(explosion.Force, centre, explosion.DamageRadius, 0.0f,
                                    explosion.ForceMode);
        }

        // Recording the health makes its remaining colliders skip both push and damage. With
        // Damage at 0 nothing is recorded, so a body is pushed again for each further collider
        // hit.
        if (explosion.Damage > 0.0f) {
            _handled.push_back(health);
            EcsFactory::CreateDamageComponent(target, *_world, explosion.Damage, DamageReason::Unknown);
        }
    }
    // Emptied per explosion, so a second object dying in the same frame can hurt the same targets
    // again.
    _handled.clear();
}

}  // namespace game
