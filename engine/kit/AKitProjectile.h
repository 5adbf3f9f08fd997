#pragma once
/// What a weapon of the kit fires: placed by its offsets, prepared with owner, gravity, velocity
/// and what it may hit, handed a hit effect and its damage, then fired.
#include "engine/content/LayerMask.h"
#include "engine/kit/KitStatModifier.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

class AKitProjectile : public Component {
public:
    /// Applied in the projectile's own space when it is loaded and when it is fired.
    glm::vec3 positionOffset{0.0f};
    /// Euler degrees, applied in its own space when it is loaded.
    glm::vec3 rotationOffset{0.0f};

    template <class V>
    void Visit(V& v) {
        v("positionOffset", positionOffset);
        v("rotationOffset", rotationOffset);
    }

    virtual void Prepare(GameObject* owner, glm::vec3 gravity, glm::vec3 velocity, LayerMask hitLayer,
                         QueryTriggerInteraction triggers) = 0;
    /// A template spawned where it hits; null for none.
    virtual void SetHitEffect(const GameObject* effectTemplate) = 0;
    virtual void PrepareDamage(const KitStatModifier& damage) = 0;
    virtual void Fire() = 0;
};

}  // namespace engine
