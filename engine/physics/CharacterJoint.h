#pragma once
/// A ball joint with swing and twist limits (a cone-twist constraint) between the rigid body on
/// its object and a connected body, as a ragdoll's limbs use. The joined bodies never collide
/// with each other. `anchor` is in the object's local space, `connectedAnchor` in the connected
/// body's; with `autoConfigureConnectedAnchor` the latter is taken, the first time it is needed,
/// as the anchor's place seen from the connected body. The limits are in degrees; the twist is
/// about `axis`, the swings about `swingAxis` and the axis across both.
#include "engine/physics/Joint.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

class btConeTwistConstraint;

namespace engine {

class CharacterJoint final : public Joint {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    template <class V>
    void Visit(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("axis", axis);
        v("swingAxis", swingAxis);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
        v("connectedAnchor", _connectedAnchor);
        v("lowTwistLimit", lowTwistLimit);
        v("highTwistLimit", highTwistLimit);
        v("swing1Limit", swing1Limit);
        v("swing2Limit", swing2Limit);
    }

private:
    void Refresh(detail::WorldImpl& world) override;
    btConeTwistConstraint& Cone() const;

    // The joint's frame on each object, in the object's own space.
    glm::vec3 _frameAPosition{0.0f};
    glm::quat _frameARotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _frameBPosition{0.0f};
    glm::quat _frameBRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _framesSet = false;
    uint32_t _buildsA = 0, _buildsB = 0;  // the bodies' builds the frames were set for
    ObjRef<Rigidbody> _ownBody;
};

}  // namespace engine
