#pragma once
/// Pulls the anchors of the rigid body on its object and of `connectedBody` (untied, it holds
/// nothing) back into a distance band: nothing acts while their distance stays within [`minDistance`,
/// `maxDistance`] widened by `tolerance`; outside it a spring of stiffness `spring` (N/m) with
/// damping `damper` (N·s/m) pulls the distance back to the band's edge. The spring is solved
/// implicitly, so stiff springs stay stable at the fixed step.
#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint final : public Joint {
public:
    SpringJoint();
    ~SpringJoint() override;

    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float tolerance = 0.025f;

    template <class V>
    void Visit(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
        v("connectedAnchor", _connectedAnchor);
        v("enableCollision", enableCollision);
        v("spring", spring);
        v("damper", damper);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("tolerance", tolerance);
    }

private:
    void Refresh(detail::WorldImpl& world) override;
};

}  // namespace engine
