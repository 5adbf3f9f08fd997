#pragma once
/// Damage obstacles: solid traps that hurt and push whatever their marked colliders hit, and the
/// optional activation volume whose occupants drive the trap's animation.
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

/// On the activation volume's trigger collider (not an entity): the bodies inside it.
class ActivationObstacleTrigger : public engine::Component {
public:
    std::vector<engine::ObjRef<CollisionCollector>> Collecters;

    int InteractionCount() const { return static_cast<int>(Collecters.size()); }

    template <class V>
    void Visit(V& v) {
        v("Collecters", Collecters);
    }
};

/// Marker on each collider of an obstacle that hurts.
class DamageObstacleCollider : public engine::Component {};

class DamageObstacle : public AEcsComponent {
public:
    float Damage = 10.0f;  ///< per hit; none when 0 or less
    float Force = 0.0f;    ///< push given to a hit rigid body
    engine::ForceMode ForceMode = engine::ForceMode::Force;
    glm::vec3 ForceDirection{0.0f, 1.0f, 0.0f};  ///< world space, normalised on use
    float CharacterAddVelocity = 50.0f;          ///< push speed given to a hit character
    engine::ObjRef<ActivationObstacleTrigger> ActivationTrigger;  ///< optional
    std::string AnimationBoolParameter;
    engine::ObjRef<engine::Animator> ActivationAnimator;

    /// For the content editor only.
    bool ShowActivationSettings() const { return static_cast<bool>(ActivationTrigger); }
    /// The obstacle's own collector, found on its object once.
    game::CollisionCollector* CollisionCollector();

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DamageObstacle>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("Damage", Damage);
        v("Force", Force);
        v("ForceMode", ForceMode);
        v("ForceDirection", ForceDirection);
        v("CharacterAddVelocity", CharacterAddVelocity);
        v("ActivationTrigger", ActivationTrigger);
        v("AnimationBoolParameter", AnimationBoolParameter);
        v("ActivationAnimator", ActivationAnimator);
        v("_collisionCollector", _collisionCollector);
    }

private:
    engine::ObjRef<game::CollisionCollector> _collisionCollector;
};

}  // namespace game
