#pragma once
/// Holds the rigid body on its object at the pose it had relative to `connectedBody` (or to the
/// world without one) when the joint was made: a Bullet fixed constraint with frames taken from
/// both poses at that moment, at `anchor`.
#include "engine/physics/Joint.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

class FixedJoint final : public Joint {
public:
    FixedJoint();
    ~FixedJoint() override;

    template <class V>
    void Visit(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
        v("connectedAnchor", _connectedAnchor);
        v("enableCollision", enableCollision);
    }

private:
    void Refresh(detail::WorldImpl& world) override;

    // The frame's rotation on the connected side (in its object's frame, or the world's), taken
    // when the joint is first built; the own side's frame turns with its object.
    glm::quat _connectedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _posesTaken = false;
};

}  // namespace engine
