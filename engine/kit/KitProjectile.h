#pragma once
/// The kit's plain projectile: once fired it flies under its velocity and gravity, reports the
/// first thing on its hit layer that it meets (not its owner), leaves its hit effect there and
/// removes itself; unspent, it removes itself after `lifeTime` seconds.
#include "engine/kit/AKitProjectile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"

namespace engine {

class Collider;

/// What a projectile met.
struct KitProjectileHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    ObjRef<Collider> ColliderRef;
    KitStatModifier Damage;
};

class KitProjectile : public AKitProjectile {
public:
    float lifeTime = 5.0f;

    template <class V>
    void Visit(V& v) {
        VisitBase<AKitProjectile>(v, *this);
        v("lifeTime", lifeTime);
    }

    /// Raised once, with the hit, before the projectile removes itself.
    ListenerList<const KitProjectileHit&> OnHit;

    void Prepare(GameObject* owner, glm::vec3 gravity, glm::vec3 velocity, LayerMask hitLayer,
                 QueryTriggerInteraction triggers) override;
    void SetHitEffect(const GameObject* effectTemplate) override;
    void PrepareDamage(const KitStatModifier& damage) override { _damage = damage; }
    void Fire() override { _flying = true; }

    bool IsFlying() const { return _flying; }
    glm::vec3 Velocity() const { return _velocity; }
    const KitStatModifier& Damage() const { return _damage; }
    GameObject* Owner() const { return _owner.Get(); }

    void Update() override;

private:
    ObjRef<GameObject> _owner;
    ObjRef<GameObject> _hitEffect;
    glm::vec3 _gravity{0.0f};
    glm::vec3 _velocity{0.0f};
    LayerMask _hitLayer = LayerMask::Everything();
    QueryTriggerInteraction _triggers = QueryTriggerInteraction::UseGlobal;
    KitStatModifier _damage;
    float _age = 0.0f;
    bool _flying = false;
};

}  // namespace engine
