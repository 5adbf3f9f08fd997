#pragma once
/// A black hole: free bodies that touch its capture sphere (a trigger sphere collider on its
/// object) are captured by BlackHoleSystem, fall in on a spiral about its up axis, shrink and
/// vanish at its core. With OnlyGlimmets it takes only bodies marked GlimmetTag.
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class BlackHole : public AEcsComponent {
public:
    float _attractionSpeed = 10.0f;
    float _orbitSpeed = 20.0f;
    float _removeRadius = 3.0f;
    float _radiusToMoveOrbit = 10.0f;
    bool OnlyGlimmets = false;

    float AttractionForce() const { return _attractionSpeed; }
    float OrbitSpeed() const { return _orbitSpeed; }
    float RemoveRadius() const { return _removeRadius; }
    float OrbitRadius() const { return _radiusToMoveOrbit; }
    engine::Transform* Transform() { return GetTransform(); }
    /// The capture sphere, cached on first use.
    engine::SphereCollider* Collider();
    /// The capture sphere's own radius (its object's scale left out); 0 without one.
    float Radius();

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<BlackHole>(world, entity); }
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("_attractionSpeed", _attractionSpeed);
        v("_orbitSpeed", _orbitSpeed);
        v("_removeRadius", _removeRadius);
        v("_radiusToMoveOrbit", _radiusToMoveOrbit);
        v("OnlyGlimmets", OnlyGlimmets);
    }

private:
    engine::ObjRef<engine::SphereCollider> _collider;
};

/// On a body's rigid-body object: black holes never take it.
class IgnoreBlackHole : public engine::Component {};

/// On a creature's rigid-body object: what a black hole with OnlyGlimmets takes.
class GlimmetTag : public engine::Component {};

}  // namespace game
