#pragma once
/// A ray-cast wheel on a body: while enabled on an active object below (or on) a Rigidbody's
/// object, each physics step casts a ray down the object's -Y from `center` over the suspension
/// travel plus the radius. When it touches ground the suspension pushes the body up (spring toward
/// `targetPosition` carrying the body's weight share, plus a damper) and the tyre grips the ground
/// along and across its rolling direction, up to the friction curves' limits times the load; the
/// motor torque drives the body forward, the brake torque holds it. Distances are in world units
/// (the object's scale does not stretch them). A wheel with no body only finds the ground.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace detail {
class WorldImpl;
}

/// Grip of a tyre in one direction, as a share of its load: `grip` up to `gripSlip`, falling
/// linearly to `slideGrip` at `slideSlip` and staying there; `stiffness` scales the whole curve.
struct WheelFriction {
    float gripSlip = 0.4f;
    float grip = 1.0f;
    float slideSlip = 0.8f;
    float slideGrip = 0.5f;
    float stiffness = 1.0f;

    /// The grip share at `slip` (its magnitude).
    float GripAt(float slip) const;

    template <class V>
    void Visit(V& v) {
        v("gripSlip", gripSlip);
        v("grip", grip);
        v("slideSlip", slideSlip);
        v("slideGrip", slideGrip);
        v("stiffness", stiffness);
    }
    friend bool operator==(const WheelFriction&, const WheelFriction&) = default;
};

/// The suspension: N per metre of compression from the target, N·s/m against compression speed,
/// and where the wheel rests under its weight share (0 fully extended, 1 fully compressed).
struct WheelSuspension {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("spring", spring);
        v("damper", damper);
        v("targetPosition", targetPosition);
    }
    friend bool operator==(const WheelSuspension&, const WheelSuspension&) = default;
};

/// Where a wheel touches the ground, as of the last physics step.
struct WheelHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    glm::vec3 ForwardDir{0.0f, 0.0f, 1.0f};   ///< rolling direction along the ground
    glm::vec3 SidewaysDir{1.0f, 0.0f, 0.0f};  ///< to the wheel's right along the ground
    float Force = 0.0f;                       ///< suspension force, N
    /// Tyre surface speed minus ground speed along ForwardDir, over the rolling speed (at least
    /// 1 m/s): positive while spinning, about -1 while locked and sliding.
    float ForwardSlip = 0.0f;
    /// Sliding speed along SidewaysDir over the rolling speed (at least 1 m/s).
    float SidewaysSlip = 0.0f;
    ObjRef<Collider> ColliderRef;

    Collider* GetCollider() const;
};

class WheelCollider final : public Component {
public:
    ~WheelCollider() override;

    /// Metres (default 0.4); non-positive values are clamped to 0.01.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// The wheel's own mass, kg (default 20): its spin inertia is that of a disc.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Torque that slows the wheel's spin, per rad/s (default 0.25).
    float WheelDampingRate() const { return _wheelDampingRate; }
    void SetWheelDampingRate(float rate);
    /// Travel of the wheel below `center`, metres (default 0.3).
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance);
    const WheelSuspension& SuspensionSpring() const { return _suspensionSpring; }
    void SetSuspensionSpring(const WheelSuspension& suspension);
    const WheelFriction& ForwardFriction() const { return _forwardFriction; }
    void SetForwardFriction(const WheelFriction& friction);
    const WheelFriction& SidewaysFriction() const { return _sidewaysFriction; }
    void SetSidewaysFriction(const WheelFriction& friction);
    /// The top of the suspension (the wheel's centre when fully compressed), object space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);

    /// N·m about the axle; positive drives forward. Non-finite values are ignored.
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque);
    /// N·m holding the wheel's spin; negative values count as 0.
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque);
    /// Degrees about the object's up axis; positive steers right.
    float SteerAngle() const { return _steerAngle; }
    void SetSteerAngle(float degrees);

    /// Touching ground at the last physics step.
    bool IsGrounded() const { return _grounded; }
    /// Fills `hit` and returns true while grounded; leaves it alone otherwise.
    bool GetGroundHit(WheelHit& hit) const;
    /// Where a wheel model belongs: the hub at its suspension travel, turned by the steer angle
    /// and rolled by the wheel's spin, placed by the object's transform now.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    /// Spin, revolutions per minute.
    float Rpm() const;
    /// Weight share the suspension carries at rest: the body's mass over its wheels (0 off a body).
    float SprungMass() const { return _sprungMass; }
    /// The body the wheel pushes; null without one or out of the world.
    Rigidbody* AttachedRigidbody() const;

    template <class V>
    void Visit(V& v) {
        v("center", _center);
        v("radius", _radius);
        v("mass", _mass);
        v("wheelDampingRate", _wheelDampingRate);
        v("suspensionDistance", _suspensionDistance);
        v("suspensionSpring", _suspensionSpring);
        v("forwardFriction", _forwardFriction);
        v("sidewaysFriction", _sidewaysFriction);
        v("motorTorque", _motorTorque);
        v("brakeTorque", _brakeTorque);
        v("steerAngle", _steerAngle);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;

    /// Content may hold anything: out-of-range values are brought back with one warning each.
    void CheckSettings();

    glm::vec3 _center{0.0f};
    float _radius = 0.4f;
    float _mass = 20.0f;
    float _wheelDampingRate = 0.25f;
    float _suspensionDistance = 0.3f;
    WheelSuspension _suspensionSpring;
    WheelFriction _forwardFriction;
    WheelFriction _sidewaysFriction{0.25f, 1.0f, 0.6f, 0.7f, 1.0f};  // holds less across than along
    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;
    float _steerAngle = 0.0f;

    // State of the last step, kept by the world.
    bool _grounded = false;
    WheelHit _hit;
    float _travel = 0.0f;  // hub below center, metres
    float _spin = 0.0f;    // rad/s
    float _rolled = 0.0f;  // accumulated roll, radians (kept within one turn)
    float _sprungMass = 0.0f;
    ObjRef<Rigidbody> _body;
    bool _noBodyWarned = false;
    uint64_t _epoch = 0;  // the world's while registered
};

}  // namespace engine
