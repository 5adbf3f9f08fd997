/*
 * Walks a unit by passing path requests to a NavAgent and turning the unit towards its velocity. A
 * caller stores a target with SetTargetPosition and then calls MoveToTargetPosition, which may be
 * repeated every update: the last request is remembered so that an unchanged target does not
 * restart the path. Stopping, teleporting and unlocking clear that memory. Awake has to fill the
 * empty agent roles before the other methods can have an effect on them.
 */
#include "game/characters/ai/MoveAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace game {
namespace {

// A request to a target this close to the last one changes nothing while that path is followed.
constexpr float kSameTarget = 0.1f;
// Below this speed a unit keeps the way it faces.
constexpr float kFacingSpeed = 0.1f;

}  // namespace

engine::Transform* MoveAgent::GetTransform() const {
    if (!_transform) _transform = engine::Component::GetTransform();
    return _transform;
}

glm::vec3 MoveAgent::GetForward() const {
    return GetTransform()->Forward();
}

glm::vec3 MoveAgent::GetPosition() const {
    return GetTransform()->Position();
}

void MoveAgent::SetSpeed(float speed) {
    if (engine::NavAgent* ai = AI()) ai->SetMaxSpeed(speed);
}

float MoveAgent::GetSpeed() const {
    const engine::NavAgent* ai = AI();
    return ai ? ai->MaxSpeed() : 0.0f;
}

void MoveAgent::SetIsLocked(bool locked) {
    // The flag is stored even when there is no controller yet, so a lock set early is not lost:
    // Start passes it on.
    _isLocked = locked;
    if (engine::NavAgent* controller = _controller.Get()) controller->SetLocked(locked);
    if (!locked) ForgetRequest();
}

void MoveAgent::MoveToTargetPosition() {
    if (_isLocked) return;
    engine::NavAgent* seeker = _seeker.Get();
    engine::NavAgent* ai = AI();
    if (!seeker || !ai) return;
    // A re-seat (a jump, an unlock, a teleport) drops the path, so the request goes through.
    if (_hasRequest && engine::Vec3::Distance(_targetPosition, _requested) < kSameTarget && ai->IsFollowingPath() &&
        ai->SeatCount() == _requestSeat)
        return;
    // A false result leaves no request on record, so the next call asks again even for the same
    // target. Distances are measured from the last request made, not the last target seen, so slow
    // drift adds up: a target moving 0.04 per call is skipped at 0.04 and 0.08 and requested again
    // at 0.12.
    _hasRequest = seeker->SetDestination(_targetPosition);
    _requested = _targetPosition;
    _requestSeat = ai->SeatCount();
}

void MoveAgent::StopMove() {
    _targetPosition = GetPosition();
    if (engine::NavAgent* ai = AI()) ai->ResetPath();
    ForgetRequest();
}

void MoveAgent::Teleport(glm::vec3 position) {
    if (engine::NavAgent* ai = AI())
        ai->Warp(position);
    else
        GetTransform()->SetPosition(position);
    ForgetRequest();
}

void MoveAgent::SetPosition(glm::vec3 position) {
    Teleport(position);
}

bool MoveAgent::IsMoved() const {
    const engine::NavAgent* ai = AI();
    return ai && ai->IsFollowingPath();
}

bool MoveAgent::IsNearTarget() const {
    const engine::NavAgent* ai = AI();
    if (!ai || ai->PathPending()) return false;
    return ai->RemainingDistance() <= ai->EndReachedDistance;
}

void MoveAgent::Awake() {
    engine::NavAgent* own = engine::Component::GetComponent<engine::NavAgent>();
    // Roles set in content are kept. If this object has no NavAgent either, the empty ones stay
    // null, which is why the methods test for it.
    for (engine::ObjRef<engine::NavAgent>* role : {&_seeker, &_ai, &_controller})
        if (!role->Get()) *role = own;
    if (!_seeker.Get() || !_ai.Get() || !_controller.Get())
        engine::Log::Warning("MoveAgent on '{}': no NavAgent to walk with; the unit stands",
                             GetGameObject()->HierarchyPath());
}

void MoveAgent::Start() {
    // Looks redundant, but the setter is what hands a lock loaded from content to the controller.
    if (_isLocked) SetIsLocked(true);
}

void MoveAgent::Update() {
    if (_isLocked) return;
    const engine::NavAgent* ai = AI();
    if (!ai) return;
    glm::vec3 velocity = ai->Velocity();
    // Height is dropped so that a slope neither tilts the unit nor counts towards the facing
    // speed.
    velocity.y = 0.0f;
    if (engine::Vec3::Magnitude(velocity) < kFacingSpeed) return;
    ::game::TransformRotator* rotator = TransformRotator();
    if (rotator && rotator->IsRotate()) return;  // a behaviour is turning the unit
    engine::Transform* t = GetTransform();
    const glm::quat facing = engine::Quat::LookRotation(velocity);
    // The rotator's progress rate turns it smoothly; without a rotator it faces at once.
    const float step = rotator ? std::clamp(rotator->_speed * engine::Time::DeltaTime(), 0.0f, 1.0f) : 1.0f;
    // The step is a share of the remaining turn: a rotator speed of 10 over 0.02 s gives 0.2, a
    // fifth of the angle left. From 0.1 s on, the clamp makes it the whole turn, so a long frame
    // cannot overshoot.
    t->SetRotation(engine::Quat::Slerp(t->Rotation(), facing, step));
}

}  // namespace game
