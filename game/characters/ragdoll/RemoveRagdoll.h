#pragma once
/// Strips an object of its ragdoll at once when `delRb` is set: the sphere, box and capsule
/// colliders, character joints and rigid bodies on it and below it, gathered when it starts.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <vector>

namespace game {

class RemoveRagdoll : public engine::Component {
public:
    bool delRb = false;

    template <class V>
    void Visit(V& v) {
        v("delRb", delRb);
    }

    void Start() override;
    void Update() override;

private:
    std::vector<engine::ObjRef<engine::Component>> _colliders;
    std::vector<engine::ObjRef<engine::Component>> _joints;
    std::vector<engine::ObjRef<engine::Component>> _bodies;
};

}  // namespace game
