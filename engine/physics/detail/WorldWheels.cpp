// Wheel colliders: one ray per wheel before Bullet's step, then the suspension and tyre impulses
// on the wheel's body. The tyre impulses of a body's wheels are solved together, a few sweeps of
// sequential impulses on a copy of the body's velocities (one wheel alone must not cancel what
// all four share, or a braked car would rock), so that brakes hold a car still and tyres stop it
// sliding sideways without overshoot at any step length.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr int kSweeps = 6;
// Slips are shares of the rolling speed, but never of less than this (m/s), so that a wheel
// creeping at rest does not read as sliding.
constexpr float kSlipSpeedFloor = 1.0f;

// What one wheel does in one step.
struct WheelWork {
    WheelCollider* W = nullptr;
    BodyRecord* Body = nullptr;
    bool Grounded = false;
    bool Pushes = false;  // a dynamic, awake body to push
    Pose Frame;
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
    ColliderRecord* Ground = nullptr;
    glm::vec3 Point{0.0f}, Normal{0.0f, 1.0f, 0.0f};
    float Distance = 0.0f;
    glm::vec3 Forward{0.0f, 0.0f, 1.0f}, Side{1.0f, 0.0f, 0.0f};
    float Load = 0.0f;                                                       // N
    float CapForward = 0.0f, CapSide = 0.0f, Drive = 0.0f, BrakeCap = 0.0f;  // impulses
    float MassForward = 0.0f, MassSide = 0.0f;
    float Along = 0.0f, Across = 0.0f, Roll = 0.0f;  // accumulated impulses
    bool Saturated = false;
};

// A body's velocities as the wheels change them, written back once.
struct BodyState {
    glm::vec3 V{0.0f}, W{0.0f}, Com{0.0f};
    float InvMass = 0.0f;
    glm::mat3 InvInertia{0.0f};
    glm::vec3 LinearFactor{1.0f}, AngularFactor{1.0f};

    glm::vec3 PointVelocity(glm::vec3 p) const { return V + glm::cross(W, p - Com); }
    // The impulse that changes the point's velocity along `d` by one unit.
    float MassAlong(glm::vec3 p, glm::vec3 d) const {
        const glm::vec3 rd = glm::cross(p - Com, d);
        const float k =
            InvMass * glm::dot(d, LinearFactor * d) + glm::dot(rd, AngularFactor * (InvInertia * rd));
        return k > 1e-12f ? 1.0f / k : 0.0f;
    }
    void Push(glm::vec3 p, glm::vec3 impulse) {
        V += LinearFactor * (impulse * InvMass);
        W += AngularFactor * (InvInertia * glm::cross(p - Com, impulse));
    }
};

glm::mat3 ToGlmMatrix(const btMatrix3x3& m) {
    glm::mat3 out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col][row] = m[row][col];
    return out;
}

glm::vec3 GroundVelocity(const ColliderRecord* ground, glm::vec3 p) {
    if (!ground || !ground->Body) return glm::vec3(0.0f);
    const btRigidBody& b = *ground->Body->Body;
    return ToGlm(b.getLinearVelocity()) +
           glm::cross(ToGlm(b.getAngularVelocity()), p - ToGlm(b.getCenterOfMassPosition()));
}

BodyRecord* BodyAbove(const WorldImpl& world, const GameObject* o) {
    for (; o; o = o->ParentObject())
        for (Component* comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp))
                if (BodyRecord* r = world.RecordOf(*rb)) return r;
    return nullptr;
}

// The wheel object's frame in its body object's frame, from local values only.
Pose RelativeFrame(const Transform* t, const Transform* root) {
    Pose rel;
    for (; t && t != root; t = t->Parent()) {
        rel.P = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * rel.P);
        rel.Q = t->LocalRotation() * rel.Q;
    }
    if (root) rel.P *= root->LossyScale();
    return rel;
}

// Friction circle (an ellipse when the two grips differ): scales (along, across) onto it.
bool Clip(float& along, float& across, float capAlong, float capAcross) {
    const float a = capAlong > 0.0f ? along / capAlong : (along != 0.0f ? 1e9f : 0.0f);
    const float b = capAcross > 0.0f ? across / capAcross : (across != 0.0f ? 1e9f : 0.0f);
    const float e = a * a + b * b;
    if (e <= 1.0f) return false;
    const float scale = 1.0f / std::sqrt(e);
    along = capAlong > 0.0f ? along * scale : 0.0f;
    across = capAcross > 0.0f ? across * scale : 0.0f;
    return true;
}

std::vector<WheelWork> g_work;

}  // namespace

void WorldImpl::AddWheel(WheelCollider& w) {
    if (w._epoch == _epoch) return;
    w._epoch = _epoch;
    _wheels.push_back(&w);
}

void WorldImpl::RemoveWheel(WheelCollider& w) {
    if (w._epoch != _epoch) return;
    w._epoch = 0;
    std::erase(_wheels, &w);
}

void WorldImpl::StepWheels(float dt) {
    if (_wheels.empty()) return;
    for (BodyRecord* b : _bodies) b->Wheels = 0;
    std::vector<WheelWork>& work = g_work;
    work.clear();
    for (WheelCollider* w : _wheels) {
        WheelWork k;
        k.W = w;
        k.Body = BodyAbove(*this, w->GetGameObject());
        if (k.Body) ++k.Body->Wheels;
        // A driven wheel wakes its body; the body's other wheels then push it in this step too.
        if (k.Body && w->_motorTorque != 0.0f && !k.Body->Kinematic && k.Body->InBullet)
            k.Body->Body->activate(true);
        work.push_back(k);
    }
    // A body's wheels sit together, in registration order.
    std::stable_sort(work.begin(), work.end(),
                     [](const WheelWork& a, const WheelWork& b) { return a.Body < b.Body; });

    std::vector<QueryHit>& hits = _wheelHits;
    for (WheelWork& k : work) {
        WheelCollider& w = *k.W;
        const Transform* t = w.GetTransform();
        if (k.Body) {
            k.Frame = ObjectPose(*k.Body) * RelativeFrame(t, k.Body->T);
            w._body = k.Body->Owner;
            w._sprungMass = k.Body->Owner->Mass() / float(k.Body->Wheels);
        } else {
            k.Frame = {t->Position(), t->Rotation()};
            w._body = nullptr;
            w._sprungMass = 0.0f;
            if (!w._noBodyWarned)
                Log::Warning("WheelCollider on '{}': no Rigidbody on its object or above; it pushes nothing",
                             w.Name());
            w._noBodyWarned = true;
        }
        k.Up = k.Frame.Q * glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 origin = k.Frame.Apply(w._center * t->LossyScale());
        const float reach = w._suspensionDistance + w._radius;
        RayAll(origin, -k.Up, reach, LayerMatrix.Row(w.GetGameObject()->Layer()), false, hits);
        float best = reach;
        for (const QueryHit& h : hits) {
            if (k.Body && h.C->Body == k.Body) continue;
            if (h.Distance > best || (k.Ground && h.Distance == best)) continue;
            best = h.Distance;
            k.Ground = h.C;
            k.Point = h.Point;
            k.Normal = h.Normal;
        }
        k.Grounded = k.Ground != nullptr;
        k.Distance = best;
        w._travel =
            k.Grounded ? std::clamp(best - w._radius, 0.0f, w._suspensionDistance) : w._suspensionDistance;
        if (k.Grounded) {
            const glm::vec3 heading =
                k.Frame.Q * (glm::angleAxis(glm::radians(w._steerAngle), glm::vec3(0, 1, 0)) *
                             glm::vec3(0.0f, 0.0f, 1.0f));
            glm::vec3 f = heading - k.Normal * glm::dot(heading, k.Normal);
            if (glm::dot(f, f) < 1e-8f) f = glm::cross(k.Frame.Q * glm::vec3(1, 0, 0), k.Normal);
            k.Forward = glm::normalize(f);
            k.Side = glm::normalize(glm::cross(k.Normal, k.Forward));
        }
        k.Pushes = k.Body && !k.Body->Kinematic && k.Body->InBullet && k.Body->Body->isActive();
    }

    for (size_t first = 0; first < work.size();) {
        size_t end = first + 1;
        while (end < work.size() && work[end].Body == work[first].Body) ++end;
        BodyRecord* b = work[first].Body;
        BodyState s;
        if (b && work[first].Pushes) {
            const btRigidBody& body = *b->Body;
            s.V = ToGlm(body.getLinearVelocity());
            s.W = ToGlm(body.getAngularVelocity());
            s.Com = ToGlm(body.getCenterOfMassPosition());
            s.InvMass = body.getInvMass();
            s.InvInertia = ToGlmMatrix(body.getInvInertiaTensorWorld());
            s.LinearFactor = ToGlm(body.getLinearFactor());
            s.AngularFactor = ToGlm(body.getAngularFactor());
        }
        const glm::vec3 gravity = Gravity;

        // Suspension: the spring carries the wheel's weight share at the target position. Springs
        // and dampers are forces of the step's start: each reads the velocities before any pushes.
        const BodyState before = s;
        for (size_t i = first; i < end; ++i) {
            WheelWork& k = work[i];
            WheelCollider& w = *k.W;
            if (!k.Grounded) continue;
            const float compression = w._suspensionDistance - w._travel;
            const float rest = w._suspensionSpring.targetPosition * w._suspensionDistance;
            const float weight = w._sprungMass * std::max(0.0f, glm::dot(-gravity, k.Up));
            if (!k.Pushes) {
                k.Load = std::max(0.0f, weight + w._suspensionSpring.spring * (compression - rest));
                continue;
            }
            const glm::vec3 rel = before.PointVelocity(k.Point) - GroundVelocity(k.Ground, k.Point);
            const float compressionSpeed = -glm::dot(rel, k.Up);
            const float massUp = before.MassAlong(k.Point, k.Up);
            const float stop = massUp * std::abs(compressionSpeed);
            float impulse = (weight + w._suspensionSpring.spring * (compression - rest)) * dt;
            impulse += std::clamp(w._suspensionSpring.damper * compressionSpeed * dt, -stop, stop);
            // Pressed in beyond full compression: the wheel stops the body like a solid.
            if (k.Distance < w._radius && compressionSpeed > 0.0f) impulse = std::max(impulse, stop);
            impulse = std::max(0.0f, impulse);
            k.Load = impulse / dt;
            s.Push(k.Point, k.Up * impulse);
        }

        // The tyres hold against the velocity the body will have after this step's gravity, or a
        // braked car would creep down a slope by one step's pull each step.
        const glm::vec3 pull = b && work[first].Pushes ? ToGlm(b->Body->getGravity()) * dt : glm::vec3(0.0f);
        s.V += pull;

        // Tyres: grip limits from the slips at the start of the step.
        for (size_t i = first; i < end; ++i) {
            WheelWork& k = work[i];
            WheelCollider& w = *k.W;
            if (!k.Grounded) continue;
            const glm::vec3 rel =
                (k.Pushes ? s.PointVelocity(k.Point)
                          : (k.Body ? ToGlm(k.Body->Body->getLinearVelocity()) : glm::vec3(0.0f))) -
                GroundVelocity(k.Ground, k.Point);
            const float along = glm::dot(rel, k.Forward), across = glm::dot(rel, k.Side);
            const float reference = std::max(std::abs(along), kSlipSpeedFloor);
            w._hit.ForwardSlip = (w._spin * w._radius - along) / reference;
            w._hit.SidewaysSlip = across / reference;
            if (!k.Pushes) continue;
            k.CapForward = k.Load * w._forwardFriction.GripAt(w._hit.ForwardSlip) * dt;
            k.CapSide = k.Load * w._sidewaysFriction.GripAt(w._hit.SidewaysSlip) * dt;
            k.Drive = w._motorTorque * dt / w._radius;
            k.BrakeCap = (w._brakeTorque + w._wheelDampingRate * std::abs(w._spin)) * dt / w._radius;
            k.MassForward = s.MassAlong(k.Point, k.Forward);
            k.MassSide = s.MassAlong(k.Point, k.Side);
            float x = k.Drive, y = 0.0f;
            k.Saturated = Clip(x, y, k.CapForward, k.CapSide);
            k.Along = x;
            k.Roll = 0.0f;
            s.Push(k.Point, k.Forward * x);
        }
        for (int sweep = 0; sweep < kSweeps; ++sweep)
            for (size_t i = first; i < end; ++i) {
                WheelWork& k = work[i];
                if (!k.Grounded || !k.Pushes) continue;
                const glm::vec3 rel = s.PointVelocity(k.Point) - GroundVelocity(k.Ground, k.Point);
                // The brake (and the wheel's own drag) holds the rolling speed at 0 up to its limit.
                const float roll =
                    std::clamp(k.Roll - k.MassForward * glm::dot(rel, k.Forward), -k.BrakeCap, k.BrakeCap);
                float x = k.Drive + roll;
                float y = k.Across - k.MassSide * glm::dot(rel, k.Side);
                k.Saturated = Clip(x, y, k.CapForward, k.CapSide);
                k.Roll = std::clamp(x - k.Drive, -k.BrakeCap, k.BrakeCap);
                s.Push(k.Point, k.Forward * (x - k.Along) + k.Side * (y - k.Across));
                k.Along = x;
                k.Across = y;
            }

        if (b && work[first].Pushes) {
            btRigidBody& body = *b->Body;
            body.setLinearVelocity(ToBt(s.V - pull));
            body.setAngularVelocity(ToBt(s.W));
        }

        // The wheels' spin, and what the ground gets back.
        for (size_t i = first; i < end; ++i) {
            WheelWork& k = work[i];
            WheelCollider& w = *k.W;
            const float inertia = 0.5f * w._mass * w._radius * w._radius;
            float spin = w._spin;
            if (k.Grounded && !k.Saturated) {
                const glm::vec3 rel =
                    (k.Pushes ? s.PointVelocity(k.Point)
                              : (k.Body ? ToGlm(k.Body->Body->getLinearVelocity()) : glm::vec3(0.0f))) -
                    GroundVelocity(k.Ground, k.Point);
                spin = glm::dot(rel, k.Forward) / w._radius;
            } else {
                // Free of the ground (in the air, spinning or locked): the torques turn the wheel.
                spin += (w._motorTorque - (k.Grounded ? k.Along / dt * w._radius : 0.0f)) * dt / inertia;
                const float hold = (w._brakeTorque + w._wheelDampingRate * std::abs(spin)) * dt / inertia;
                spin = spin > 0.0f ? std::max(0.0f, spin - hold) : std::min(0.0f, spin + hold);
            }
            w._spin = spin;
            w._rolled = std::fmod(w._rolled + spin * dt, glm::two_pi<float>());
            w._grounded = k.Grounded;
            if (!k.Grounded) continue;
            w._hit.Point = k.Point;
            w._hit.Normal = k.Normal;
            w._hit.ForwardDir = k.Forward;
            w._hit.SidewaysDir = k.Side;
            w._hit.Force = k.Load;
            w._hit.ColliderRef = ObjRef<Collider>(k.Ground->Owner);
            if (!k.Pushes || !k.Ground->Body || k.Ground->Body->Kinematic || !k.Ground->Body->InBullet)
                continue;
            btRigidBody& other = *k.Ground->Body->Body;
            const glm::vec3 impulse = -(k.Up * k.Load * dt + k.Forward * k.Along + k.Side * k.Across);
            other.activate(true);
            other.applyImpulse(ToBt(impulse), ToBt(k.Point - ToGlm(other.getCenterOfMassPosition())));
        }
        first = end;
    }
}

}  // namespace engine::detail
