#pragma once
/// On a physics object: turns its trigger and collision notices into one-frame event entities
/// (PhysicTriggerData, PhysicCollisionData) in its world, and records its body's velocity each
/// frame so that an event carries the speeds from before the impact.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

namespace game {

class CollisionCollector : public AEcsComponent {
public:
    /// The velocity of RB as of the last frame's update (while registered).
    glm::vec3 LastVelocity{0.0f};

    /// The body its events refer to: on first use the first rigid body on its object or its
    /// children; with none, a kinematic body added to its object. Kept once found.
    engine::Rigidbody* RB();
    /// Registered, and its entity still alive in a live world: only then does it record and raise.
    bool IsRegistered() const;

    /// Adds RefComponent<CollisionCollector> and brings a dynamic RB to rest.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class V>
    void Visit(V& v) {
        v("_rb", _rb);
        v("LastVelocity", LastVelocity);
    }

private:
    /// The registered collector of that object or its nearest parent in this collector's world,
    /// other than this one; null when there is none.
    CollisionCollector* FindOther(const engine::GameObject* object) const;
    void RaiseTrigger(PhysicTriggerData::Mode mode, engine::Collider* collider);

    engine::ObjRef<engine::Rigidbody> _rb;
};

}  // namespace game
