#pragma once
/// A kinematic platform (not an entity) that travels its waypoints in a loop, pausing at each,
/// and carries the bodies in its rider volume. It moves after every physics step, on routines of
/// its own, outside the entity pipeline.
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/world/sceneobjects/TriggerArea.h"

#include <vector>

namespace game {

class MovingPlatform : public engine::Component {
public:
    static constexpr const char* NoWaypointsWarning = "No waypoints have been assigned to 'MovingPlatform'!";

    bool isWaiting = false;

    engine::Rigidbody* Rigidbody();
    int CurrentWaypointIndex() const { return _currentWaypointIndex; }

    /// For platforms built in code; content sets these fields. Read when the platform starts.
    void SetRoute(std::vector<engine::ObjRef<engine::Transform>> waypoints, bool reverseDirection = false) {
        _waypoints = std::move(waypoints);
        _reverseDirection = reverseDirection;
    }
    void SetTriggerArea(TriggerArea* area) { _triggerArea = area; }
    void SetTiming(float movementSpeed, float waitTime) {
        _movementSpeed = movementSpeed;
        _waitTime = waitTime;
    }

    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("_movementSpeed", _movementSpeed);
        v("_reverseDirection", _reverseDirection);
        v("_waitTime", _waitTime);
        v("_waypoints", _waypoints);
        v("_rigidbody", _rigidbody);
        v("_triggerArea", _triggerArea);
        v("isWaiting", isWaiting);
        v("_currentWaypointIndex", _currentWaypointIndex);
        v("_currentWaypoint", _currentWaypoint);
    }

private:
    engine::Routine WaitRoutine(float waitTime);
    engine::Routine MoveRoutine();
    void Move(float dt);
    void NextWaypoint();

    float _movementSpeed = 10.0f;
    bool _reverseDirection = false;
    float _waitTime = 1.0f;
    std::vector<engine::ObjRef<engine::Transform>> _waypoints;
    engine::ObjRef<engine::Rigidbody> _rigidbody;
    engine::ObjRef<TriggerArea> _triggerArea;
    int _currentWaypointIndex = 0;
    engine::ObjRef<engine::Transform> _currentWaypoint;
    bool _missingWaypointLogged = false;
};

}  // namespace game
