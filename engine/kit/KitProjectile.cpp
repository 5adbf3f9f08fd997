/*
 * Moves a fired projectile along one straight segment per frame and turns the nearest accepted hit
 * on it into an event, an optional effect and the projectile's removal. Prepare and PrepareDamage
 * only store values, so they belong before Fire, which lets Update act on them.
 */
#include "engine/kit/KitProjectile.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Climbs the parents, so a collider on a child of `root` counts as part of it; a null object gives
// false.
bool IsWithin(const GameObject* object, const GameObject* root) {
    for (const Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent())
        if (t->GetGameObject() == root) return true;
    return false;
}
}  // namespace

void KitProjectile::Prepare(GameObject* owner, glm::vec3 gravity, glm::vec3 velocity, LayerMask hitLayer,
                            QueryTriggerInteraction triggers) {
    _owner = owner;
    _gravity = gravity;
    _velocity = velocity;
    _hitLayer = hitLayer;
    _triggers = triggers;
}

void KitProjectile::SetHitEffect(const GameObject* effectTemplate) { _hitEffect = effectTemplate; }

void KitProjectile::Update() {
    if (!_flying) return;
    const float dt = Time::DeltaTime();
    _age += dt;
    if (_age >= lifeTime) {
        Destroy(GetGameObject());
        _flying = false;
        return;
    }
    Transform* self = GetTransform();
    const glm::vec3 from = self->Position();
    // Velocity changes before position: from rest, with gravity -10 and a 0.1 s frame, it becomes
    // -1 and this same frame already drops 0.1.
    _velocity += _gravity * dt;
    const glm::vec3 to = from + _velocity * dt;

    // The owner's own colliders are not a hit: pellets leave from inside the character.
    const GameObject* owner = _owner.Get();
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, to - from, glm::length(to - from), _hitLayer.value, _triggers);
    // The loop stops at the first hit it accepts, so the nearest must come first.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    for (const RaycastHit& hit : hits) {
        const Collider* collider = hit.GetCollider();
        if (!collider || (owner && IsWithin(collider->GetGameObject(), owner))) continue;
        self->SetPosition(hit.Point);
        Log::Debug("◘ [Projectile Hit] [" + Name() + "] [" + collider->Name() + "]");
        OnHit.Invoke(KitProjectileHit{hit.Point, hit.Normal, ObjRef<Collider>(collider), _damage});
        if (const GameObject* effect = _hitEffect.Get())
            Instantiate(effect, hit.Point, Quat::LookRotation(hit.Normal));
        // Cleared so that a further Update before the removal could not report a second hit.
        _flying = false;
        Destroy(GetGameObject());
        return;
    }
    self->SetPosition(to);
    if (glm::dot(_velocity, _velocity) > 1e-12f) self->SetForward(_velocity);
}

}  // namespace engine
