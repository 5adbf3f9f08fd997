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

    /// Changes each time the body lets go of every push, so that zones drop what they still held.
    int PushEpoch() const { return _pushEpoch; }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Forceable>(world, entity); }
    void Awake() override { RB(); }
    /// A body switched off leaves its zones without an exit (the engine raises none): it lets go of
    /// every push now, and the zones push it afresh when it comes back inside them.
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("_forceMultiplier", _forceMultiplier);
        v("_rigidbody", _rigidbody);
        v("ForcesCount", ForcesCount);
        v("ExternalForce", ExternalForce);
    }

private:
    bool _bodyLookedFor = false;
    int _pushEpoch = 0;
};

}  // namespace game
