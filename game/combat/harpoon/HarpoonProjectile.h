#pragma once
/// The hook of a harpoon, on the hook's template: knows its harpoon and whether it is out, and
/// finds its transform, collider and collision collector on its own object once.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class HarpoonProjectile : public AEcsComponent {
public:
    engine::ObjRef<engine::GameObject> Trail;  ///< shown while the hook flies (optional)
    engine::EcsPackedEntityWithWorld Weapon;   ///< its harpoon's entity
    bool IsLaunched = false;                   ///< the hook is out

    engine::Transform* CachedTransform();
    engine::Collider* CachedCollider();
    CollisionCollector* CachedCollector();
    /// The hook's body, through its collector; null without one.
    engine::Rigidbody* Body();

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<HarpoonProjectile>(world, entity);
    }
    /// The hook needs a collider and a collision collector; on the gun its body is kinematic and its
    /// collider off, so that it hits nothing until it is shot.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("Trail", Trail);
        v("Weapon", Weapon);
        v("IsLaunched", IsLaunched);
    }

private:
    engine::ObjRef<engine::Transform> _transform;
    engine::ObjRef<engine::Collider> _collider;
    engine::ObjRef<CollisionCollector> _collector;
};

}  // namespace game
