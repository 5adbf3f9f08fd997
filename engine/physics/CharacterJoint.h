#pragma once
/// A ball joint with swing and twist limits (a cone-twist constraint) between the rigid body on
/// its object and a connected body, as a ragdoll's limbs use. The joined bodies never collide
/// with each other. `anchor` is in the object's local space, `connectedAnchor` in the connected
/// body's; with `autoConfigureConnectedAnchor` the latter is taken, the first time it is needed,
/// as the anchor's place seen from the connected body. The limits are in degrees; the twist is
/// about `axis`, the swings about `swingAxis` and the axis across both.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

class btConeTwistConstraint;
class btRigidBody;

namespace engine {

class Rigidbody;

namespace detail {
class WorldImpl;
}

class CharacterJoint final : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    ObjRef<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    bool autoConfigureConnectedAnchor = true;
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

    /// The connected anchor (worked out first when it is still to be configured automatically).
    glm::vec3 ConnectedAnchor();
    /// Sets it and stops configuring it automatically; the constraint follows before the next step.
    void SetConnectedAnchor(glm::vec3 value);
    /// The body the joint moves: the rigid body on its own object, or null.
    Rigidbody* OwnBody() const;
    /// True while the constraint is in the physics world: both bodies there, one of them not kinematic.
    bool IsConnected() const { return _constraint != nullptr && _inWorld; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;
    /// Builds, refreshes or takes out the constraint before a step, as the bodies now stand.
    void Refresh(detail::WorldImpl& world);
    /// Takes the constraint out of the world and frees it.
    void Drop(detail::WorldImpl& world);
    /// Puts the built constraint into the world or takes it out.
    void Place(detail::WorldImpl& world, bool needed);
    bool Uses(const btRigidBody* body) const { return _constraint && (body == _boundA || body == _boundB); }

    glm::vec3 _connectedAnchor{0.0f};
    bool _anchorDirty = true;
    std::unique_ptr<btConeTwistConstraint> _constraint;
    btRigidBody* _boundA = nullptr;
    btRigidBody* _boundB = nullptr;
    bool _inWorld = false;
    // The joint's frame on each object, in the object's own space.
    glm::vec3 _frameAPosition{0.0f};
    glm::quat _frameARotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _frameBPosition{0.0f};
    glm::quat _frameBRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _framesSet = false;
    uint32_t _buildsA = 0, _buildsB = 0;  // the bodies' builds the frames were set for
    ObjRef<Rigidbody> _ownBody;
    uint64_t _epoch = 0;
};

}  // namespace engine
