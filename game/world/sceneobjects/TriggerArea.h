#pragma once
/// A platform's rider volume, on a trigger collider (not an entity): the bodies in it, one entry
/// per entering collider, so a body with two colliders inside is listed twice.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <vector>

namespace game {

class TriggerArea : public engine::Component {
public:
    std::vector<engine::ObjRef<engine::Rigidbody>> RigidbodiesInTriggerArea;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    template <class V>
    void Visit(V& v) {
        v("RigidbodiesInTriggerArea", RigidbodiesInTriggerArea);
    }
};

}  // namespace game
