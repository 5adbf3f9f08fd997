#pragma once
/// Something an aimer may snap to: a scene object with an aim centre. Enabled targets are kept
/// in one list, in the order they were enabled.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class AimTarget : public Component {
public:
    /// Where aim snaps to; the target's own transform when not set.
    ObjRef<Transform> aimCenter;

    template <class V>
    void Visit(V& v) {
        v("aimCenter", aimCenter);
    }

    /// The aim centre's world position.
    glm::vec3 AimCenter() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled targets on active objects, in the order they were enabled.
    static const std::vector<AimTarget*>& All();
};

}  // namespace engine
