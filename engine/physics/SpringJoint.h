#pragma once
/// A spring between the rigid body on its object and a connected body: outside the band from
/// `minDistance` to `maxDistance` between the two anchors it pulls (or pushes) them back towards
/// the band with `spring` newtons per metre, damped by `damper` along the spring; inside the band
/// it holds nothing. `anchor` is in the object's local space, `connectedAnchor` in the connected
/// body's; with `autoConfigureConnectedAnchor` the latter is taken, the first time it is needed,
/// as the anchor's place seen from the connected body. Without a connected body (or once either
/// body is gone) the joint does nothing. The forces are applied before each physics step.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec3.hpp>

namespace engine {

class Rigidbody;

class SpringJoint final : public Component {
public:
    ObjRef<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    /// Whether the two bodies' colliders may touch each other.
    bool enableCollision = false;

    template <class V>
    void Visit(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
        v("connectedAnchor", _connectedAnchor);
        v("spring", spring);
        v("damper", damper);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("enableCollision", enableCollision);
    }

    /// The connected anchor (worked out first when it is still to be configured automatically).
    glm::vec3 ConnectedAnchor();
    /// Sets it and stops configuring it automatically.
    void SetConnectedAnchor(glm::vec3 value);
    /// Ties the joint to another body (null unties it); the anchor is configured anew when automatic.
    void SetConnectedBody(Rigidbody* body);
    /// The body the joint moves: the rigid body on its own object, or null.
    Rigidbody* OwnBody() const;
    /// Both anchors in world space; false when the joint holds nothing.
    bool WorldAnchors(glm::vec3& own, glm::vec3& connected);

    void FixedUpdate() override;

private:
    /// Switches collisions between the two bodies' colliders as `enableCollision` asks.
    void ApplyCollisionRule(Rigidbody* own, Rigidbody* other);

    glm::vec3 _connectedAnchor{0.0f};
    bool _anchorDirty = true;
    // The pair whose collisions were last switched off, so that a new pair is handled once.
    ObjRef<Rigidbody> _ignoredOwn;
    ObjRef<Rigidbody> _ignoredOther;
    bool _ignoring = false;
};

}  // namespace engine
