/*
 * Turns the animation event of a running melee attack into damage, a push and a hit effect. Run
 * picks the weapons that hold both the attack tag and the event, Strike casts the hit box, and Hit
 * deals with one collider at a time. Damage and effect are handed to EcsFactory, while the push
 * acts on the rigid body directly. The event is not taken off here, so it has to be gone before
 * the next run or the same attack strikes again.
 */
#include "game/combat/melee/MeleeDamageSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/combat/melee/MeleeHitBox.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

#include <algorithm>

namespace game {

namespace {

// Closer than this, the weapon and the struck body's centre give no direction to push along.
constexpr float kNoDirectionDistance = 1e-5f;

}  // namespace

void MeleeDamageSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _strikes =
        &_world->Filter<RefComponent<Melee>>().Inc<MeleeAttack>().Inc<WeaponAttackAnimationEvent>().End();
    _melees = &_world->GetPool<RefComponent<Melee>>();
    _owners = &_world->GetPool<WeaponOwnerData>();
    _targetables = &_world->GetPool<RefComponent<Targetable>>();
    _battleRequests = &_world->GetPool<TryStartBattleMode>();
}

void MeleeDamageSystem::Run(engine::EcsSystems&) {
    for (int entity : *_strikes)
        if (const Melee* melee = _melees->Get(entity).Value.Get()) Strike(entity, *melee);
}

// A weapon whose owner is absent, gone, from another world or without a Targetable counts as the
// player's, so its strike spares the player's side.
BattleSide MeleeDamageSystem::AttackerSide(int weaponEntity) const {
    if (!_owners->Has(weaponEntity)) return BattleSide::Player;
    const engine::EcsPackedEntityWithWorld& owner = _owners->Get(weaponEntity).Owner;
    if (!EcsFactory::IsValid(owner) || owner.World.lock().get() != _world || !_targetables->Has(owner.Id))
        return BattleSide::Player;
    const Targetable* targetable = _targetables->Get(owner.Id).Value.Get();
    return targetable ? targetable->Side : BattleSide::Player;
}

void MeleeDamageSystem::Strike(int weaponEntity, const Melee& melee) {
    const BattleSide attacker = AttackerSide(weaponEntity);
    // The list lives for one strike, so the next attack can hurt the same character again.
    std::vector<const Health*> handled;
    for (const engine::RaycastHit& hit : CastMeleeHitBox(melee)) Hit(melee, hit, attacker, handled);
    // Asked for once per strike, even when the hit box touched nothing.
    if (_raiseBattleMode) _battleRequests->Add(_world->NewEntity());
}

void MeleeDamageSystem::Hit(const Melee& melee, const engine::RaycastHit& hit, BattleSide attacker,
                            std::vector<const Health*>& handled) {
    const engine::Collider* collider = hit.GetCollider();
    if (!collider) return;
    // Two colliders of one character lead to one health: each strike handles it once.
    const Health* health = Helper::GetComponentInParentRecursive<Health>(collider->GetGameObject());
    if (!health || !health->IsEcsInited || health->GetEcsWorld() != _world ||
        !EcsFactory::IsValid(health->PackedEcsEntity()))
        return;
    if (std::find(handled.begin(), handled.end(), health) != handled.end()) return;
    // The first collider in cast order decides which body is pushed and where the effect appears;
    // later ones of the same character are dropped.
    handled.push_back(health);
    const int target = health->EcsEntity();
    // A target without a Targetable has no side to compare and is struck.
    if (_targetables->Has(target))
        if (const Targetable* targetable = _targetables->Get(target).Value.Get();
            targetable && targetable->Side == attacker)
            return;

    EcsFactory::CreateDamageComponent(target, *_world, melee.Damage, DamageReason::MeleeWeapon);
    const glm::vec3 from = melee.GetTransform()->Position();
    const engine::Bounds bounds = collider->GetBounds();
    const glm::vec3 point = bounds.ClosestPoint(from);
    if (engine::Rigidbody* body = hit.GetRigidbody()) {
        const glm::vec3 toCentre = bounds.Center - from;
        const float distance = glm::length(toCentre);
        // Normalized, so distance does not change the strength: a centre 2 units straight ahead
        // gives a direction of length 1. At almost no distance the zero vector avoids dividing by
        // zero, and the body gets no push.
        const glm::vec3 direction = distance > kNoDirectionDistance ? toCentre / distance : glm::vec3(0.0f);
        body->AddForceAtPosition(direction * melee.Force, point, melee.ForceMode);
    }
    EcsFactory::CreateSpawnEffect(melee.HitEffectData, point, engine::Quat::Identity());
}

}  // namespace game
