/*
 * Resolves where shots start and what they aim at, falling back to the aimer's own transform when
 * references are unset.
 */
#include "engine/kit/Aimer.h"

namespace engine {

Transform* Aimer::AimOrigin() const {
    Transform* origin = aimOrigin.Get();
    return origin ? origin : GetTransform();
}

glm::vec3 Aimer::AimPoint() const {
    if (const Transform* dummy = aimDummy.Get()) return dummy->Position();
    const Transform* origin = AimOrigin();
    return origin->Position() + origin->Forward();
}

}  // namespace engine
