#pragma once
/// What a character aims with: an aim origin (where shots leave from, e.g. the chest) and an aim
/// point, the position of the transform it follows (the aim dummy that aim controllers move).
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace engine {

class Aimer : public Component {
public:
    ObjRef<Transform> aimOrigin;
    ObjRef<Transform> aimDummy;

    template <class V>
    void Visit(V& v) {
        v("aimOrigin", aimOrigin);
        v("aimDummy", aimDummy);
    }

    /// The aim origin, or the aimer's own transform when not set.
    Transform* AimOrigin() const;
    /// The aim dummy's position; one unit ahead of the origin without a dummy.
    glm::vec3 AimPoint() const;
};

}  // namespace engine
