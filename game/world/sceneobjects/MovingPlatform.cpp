/*
 * Drives the platform with two endless routines: MoveRoutine calls Move once per physics step, and
 * WaitRoutine ends each pause. They share isWaiting: NextWaypoint sets it on arrival, Move does
 * nothing while it is set, and WaitRoutine clears it after the wait time. _currentWaypoint repeats
 * the entry at _currentWaypointIndex, so the two must change together.
 */
#include "game/world/sceneobjects/MovingPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

namespace game {

engine::Rigidbody* MovingPlatform::Rigidbody() {
    // A body set by content is used first; otherwise the lookup is done once and kept.
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody.Get();
}

void MovingPlatform::Start() {
    engine::Rigidbody* body = Rigidbody();
    if (!body) {
        engine::Log::Warning("MovingPlatform '{}': no Rigidbody on its object; it stays put", GetGameObject()->Name());
        return;
    }
    body->SetFreezeRotation(true);
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    if (_waypoints.empty()) {
        engine::Log::Warning("{} ({})", NoWaypointsWarning, GetGameObject()->Name());
    } else {
        // The index can come from content, so one outside the route falls back to the first
        // waypoint.
        if (_currentWaypointIndex < 0 || _currentWaypointIndex >= static_cast<int>(_waypoints.size()))
            _currentWaypointIndex = 0;
        _currentWaypoint = _waypoints[static_cast<size_t>(_currentWaypointIndex)];
    }
    // The wait time is copied into the routine here, so a later SetTiming changes the speed but
    // not the pause.
    StartRoutine(WaitRoutine(_waitTime));
    StartRoutine(MoveRoutine());
}

engine::Routine MovingPlatform::WaitRoutine(float waitTime) {
    for (;;) {
        // Looked at once per frame, so the pause is counted from the first check after arrival.
        if (isWaiting) {
            co_await engine::WaitForSeconds{waitTime};
            isWaiting = false;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine MovingPlatform::MoveRoutine() {
    for (;;) {
        co_await engine::WaitForFixedUpdate{};
        Move(engine::Time::FixedDeltaTime());
    }
}

void MovingPlatform::Move(float dt) {
    if (_waypoints.empty() || isWaiting) return;
    engine::Rigidbody* body = Rigidbody();
    const engine::Transform* waypoint = _currentWaypoint.Get();
    if (!body || !waypoint) {
        // An emptied route entry is bad content: the platform keeps still rather than guess.
        if (!_missingWaypointLogged)
            engine::Log::Warning("MovingPlatform '{}': waypoint {} is missing; it stays put",
                                 GetGameObject()->Name(), _currentWaypointIndex);
        _missingWaypointLogged = true;
        return;
    }
    const glm::vec3 target = waypoint->Position();
    const glm::vec3 position = body->Position();
    const glm::vec3 d = target - position;
    const float distance = glm::length(d);
    // Already at the target there is no direction to divide out, and the zero vector avoids a
    // division by zero.
    const glm::vec3 dir = distance > 0.00001f ? d / distance : glm::vec3(0.0f);
    const glm::vec3 step = dir * _movementSpeed * dt;
    const float stepLength = glm::length(step);
    // At speed 10 and a step time of 0.02 s the step is 0.2: with 0.15 left the platform lands
    // exactly on the waypoint instead of passing it. A zero step also counts as arrival, as when
    // it already stands there.
    if (distance <= stepLength || stepLength == 0.0f) {
        body->MovePosition(target);
        NextWaypoint();
    } else {
        body->MovePosition(position + step);
    }
    if (TriggerArea* area = _triggerArea.Get()) {
        // Listed once per collider inside: a body listed twice is asked twice, and the later
        // request of the step is the one the next step carries out.
        for (const auto& ref : area->RigidbodiesInTriggerArea)
            if (engine::Rigidbody* rider = ref.Get()) rider->MovePosition(rider->Position() + step);
    }
}

void MovingPlatform::NextWaypoint() {
    const int count = static_cast<int>(_waypoints.size());
    // The index wraps at both ends: with three waypoints, 2 goes on to 0, and in reverse 0 goes to
    // 2. Move has already turned away an empty route, so count is at least 1.
    _currentWaypointIndex += _reverseDirection ? -1 : 1;
    if (_currentWaypointIndex >= count) _currentWaypointIndex = 0;
    if (_currentWaypointIndex < 0) _currentWaypointIndex = count - 1;
    _currentWaypoint = _waypoints[static_cast<size_t>(_currentWaypointIndex)];
    isWaiting = true;
}

}  // namespace game
