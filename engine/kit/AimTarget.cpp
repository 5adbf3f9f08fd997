#include "engine/kit/AimTarget.h"

#include <algorithm>

namespace engine {

namespace {
// Entries leave in OnDisable, which also runs on destroy, so none outlives its target.
std::vector<AimTarget*>& Targets() {
    static std::vector<AimTarget*> targets;
    return targets;
}
}  // namespace

glm::vec3 AimTarget::AimCenter() const {
    const Transform* center = aimCenter.Get();
    return center ? center->Position() : GetTransform()->Position();
}

void AimTarget::OnEnable() { Targets().push_back(this); }

void AimTarget::OnDisable() { std::erase(Targets(), this); }

const std::vector<AimTarget*>& AimTarget::All() { return Targets(); }

}  // namespace engine
