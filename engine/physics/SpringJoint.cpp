#include "engine/physics/SpringJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

/// One solver row along the line between the two anchors, present only while the distance is
/// outside the band. Its target speed is that of an implicit spring and damper over the step, so
/// stiff springs stay stable and the solver needs no explicit force.
class SpringRowConstraint final : public btTypedConstraint {
public:
    SpringRowConstraint(btRigidBody& a, btRigidBody& b) : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a, b) {}

    btVector3 PivotA{0, 0, 0};  // in A's centre-of-mass frame
    btVector3 PivotB{0, 0, 0};  // in B's centre-of-mass frame
    float Spring = 10.0f, Damper = 0.2f, Min = 0.0f, Max = 0.0f, Tolerance = 0.025f;

    void getInfo1(btConstraintInfo1* info) override {
        const float d = (PointB() - PointA()).length();
        // A spring of no stiffness and no damping holds nothing (the row would lock the speed).
        const bool acts = Spring > 0.0f || Damper > 0.0f;
        const bool outside = acts && (d > Max + Tolerance || d < Min - Tolerance);
        info->m_numConstraintRows = outside ? 1 : 0;
        info->nub = outside ? 5 : 6;
    }

    void getInfo2(btConstraintInfo2* info) override {
        const btVector3 pa = PointA(), pb = PointB();
        btVector3 delta = pb - pa;
        const float d = delta.length();
        const btVector3 n = d > 1e-6f ? delta / d : btVector3(0, 1, 0);
        const btVector3 ra = pa - m_rbA.getCenterOfMassPosition();
        const btVector3 rb = pb - m_rbB.getCenterOfMassPosition();
        const btVector3 angA = ra.cross(n);
        const btVector3 angB = rb.cross(n);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[i] = n[i];
            info->m_J1angularAxis[i] = angA[i];
            info->m_J2linearAxis[i] = -n[i];
            info->m_J2angularAxis[i] = -angB[i];
        }
        // Positive error: too far apart, the row may only pull; negative: too close, only push.
        const float error = d > Max ? d - Max : d - Min;
        const float h = 1.0f / info->fps;
        const float k = std::max(0.0f, Spring), c = std::max(0.0f, Damper);
        float inverseMass = m_rbA.getInvMass() + angA.dot(m_rbA.getInvInertiaTensorWorld() * angA);
        inverseMass += m_rbB.getInvMass() + angB.dot(m_rbB.getInvInertiaTensorWorld() * angB);
        // The implicit spring's closing speed after the step (the soft constraint's solution for this
        // row: error reduction h k / (h k + c), softness 1 / (h (h k + c)) on the effective mass),
        // given to the solver as the row's target. Bullet's solver does not fold a joint row's
        // softness into its diagonal, so softness passed as CFM would make the iteration diverge.
        const float closing = n.dot(m_rbA.getVelocityInLocalPoint(ra)) - n.dot(m_rbB.getVelocityInLocalPoint(rb));
        float target = 0.0f;
        if (inverseMass > 0.0f) {
            const float m = 1.0f / inverseMass;
            target = (m * closing + h * k * error) / (m + h * c + h * h * k);
        }
        info->m_constraintError[0] = target;
        info->cfm[0] = 0.0f;
        const float inf = std::numeric_limits<float>::infinity();
        info->m_lowerLimit[0] = error > 0.0f ? 0.0f : -inf;
        info->m_upperLimit[0] = error > 0.0f ? inf : 0.0f;
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

private:
    btVector3 PointA() const { return m_rbA.getCenterOfMassTransform() * PivotA; }
    btVector3 PointB() const { return m_rbB.getCenterOfMassTransform() * PivotB; }
};

}  // namespace

SpringJoint::SpringJoint() = default;
SpringJoint::~SpringJoint() = default;

void SpringJoint::Refresh(detail::WorldImpl& world) {
    detail::BodyRecord* a = nullptr;
    detail::BodyRecord* b = nullptr;
    if (!Bodies(world, a, b)) return;
    // Untied, a spring holds nothing: a balloon's string hangs free until it is tied to a load.
    if (!b) {
        Drop(world);
        return;
    }
    if (!_constraint) {
        _constraint = std::make_unique<SpringRowConstraint>(*a->Body, *b->Body);
        _boundA = a->Body.get();
        _boundB = b->Body.get();
    }
    auto& row = static_cast<SpringRowConstraint&>(*_constraint);
    row.PivotA = detail::ToBt(a->Offset.InverseApply(ScaledAnchor()));
    row.PivotB = detail::ToBt(b->Offset.InverseApply(ScaledConnectedAnchor()));
    row.Spring = spring;
    row.Damper = damper;
    row.Min = std::max(0.0f, minDistance);
    row.Max = std::max(row.Min, maxDistance);
    row.Tolerance = std::max(0.0f, tolerance);
    if (a->Idle) world.KeepInBullet(*a);
    if (b->Idle) world.KeepInBullet(*b);
    const bool anyDynamic = !a->Kinematic || !b->Kinematic;
    Place(world, a->InBullet && b->InBullet && anyDynamic);
}

}  // namespace engine
