#pragma once
/// On a body that force zones push: the summed push of the zones it is inside, which the force
/// system turns into velocity (or, on a character, into momentum) each frame.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

namespace game {

class Forceable : public AEcsComponent {
public:
    float _forceMultiplier = 1.0f;
    /// The rigid body on this object, found on first use.
    engine::ObjRef<engine::Rigidbody> _rigidbody;
    int ForcesCount = 0;            ///< how many force zones the body is inside
    glm::vec3 ExternalForce{0.0f};  ///< their summed push, units per second squared

    /// The rigid body on this object, looked for once (at wake-up); without one the zones' push
    /// reaches nothing and one error line names the object.
    engine::Rigidbody* RB();

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Forceable>(world, entity); }
    void Awake() override { RB(); }

    template <class V>
    void Visit(V& v) {
        v("_forceMultiplier", _forceMultiplier);
        v("_rigidbody", _rigidbody);
        v("ForcesCount", ForcesCount);
        v("ExternalForce", ExternalForce);
    }

private:
    bool _bodyLookedFor = false;
};

}  // namespace game
