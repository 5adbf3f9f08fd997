/*
 * Gives a scene object a seat in its scene's navigation crowd and drives the object's Rigidbody
 * with the velocity the crowd works out. BeforeCrowdStep feeds the body's position in, and
 * AfterCrowdStep checks for arrival and writes the horizontal velocity back. `_index` is the seat,
 * with -1 for none, and most calls do nothing to the crowd without one. SetDestination starts a
 * move by setting `_moving`; arrival swaps it for `_arrived`, and the two are never true together.
 * Taking a new seat drops the goal.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A body that moved this far since the last frame jumped (a teleport, being placed, a hard push).
constexpr float kJumpDistance = 0.5f;
// A goal that moved less than this since the last request slides the path's end instead of
// searching again; a unit chasing a walking target asks every frame.
constexpr float kGoalSlide = 1.0f;

// Ignores height, so a body whose origin sits above the mesh is not counted as far from it.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void NavAgent::SetMaxSpeed(float speed) {
    Speed = std::max(0.0f, speed);
    // Only a seated agent has parameters to update; an unseated one passes the new speed through
    // Params when it is seated.
    if (NavCrowd* crowd = CrowdOf(); crowd && _index >= 0) crowd->SetParams(_index, Params());
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (_locked) return false;
    NavigationSettings* nav = _nav.Get() ? _nav.Get() : FindNavigation();
    NavCrowd* crowd = nav ? nav->Crowd() : nullptr;
    if (!crowd) {
        if (nav) LogOnce("its scene's navigation has no mesh");
        return false;
    }
    // Seats on demand, so a goal can be given before the first crowd step.
    if (_index < 0 && !Seat(GetTransform()->Position())) return false;
    NavPoint goal;
    if (!crowd->Mesh().FindNearest(target, goal)) {
        LogOnce(fmt::format("its goal ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh", target.x,
                            target.y, target.z));
        // The earlier path is dropped too, or the agent would keep walking to its old goal after
        // this one was refused.
        ResetPath();
        return false;
    }
    // A goal going from x = 10 to 10.6 slides; one going to 12 is searched for. The distance is
    // taken from the last accepted goal, so a target moving in small steps can keep sliding. When
    // MoveGoal declines, a full request follows.
    const bool slid =
        _moving && glm::distance(goal.Position, _destination) < kGoalSlide && crowd->MoveGoal(_index, goal);
    if (!slid) crowd->RequestMove(_index, goal);
    _destination = goal.Position;
    _moving = true;
    _arrived = false;
    return true;
}

void NavAgent::ResetPath() {
    if (NavCrowd* crowd = CrowdOf(); crowd && _index >= 0) crowd->ResetMove(_index);
    _moving = false;
    _arrived = false;
}

bool NavAgent::PathPending() const {
    NavCrowd* crowd = CrowdOf();
    return _moving && crowd && _index >= 0 && crowd->MoveState(_index) == NavMoveState::Pending;
}

// A pending path has no length yet, so the straight line to the goal stands in. After arrival the
// crowd's move has been reset, so the ground distance to the stored goal is used. Without a seat
// or a goal the result is 0.
float NavAgent::RemainingDistance() const {
    NavCrowd* crowd = CrowdOf();
    if (!crowd || _index < 0) return 0.0f;
    if (_moving)
        return PathPending() ? glm::distance(crowd->Position(_index), _destination)
                             : crowd->RemainingDistance(_index);
    return _arrived ? HorizontalDistance(crowd->Position(_index), _destination) : 0.0f;
}

void NavAgent::SetLocked(bool locked) {
    if (locked == _locked) return;
    // Set before the calls below, because Params reads it.
    _locked = locked;
    NavCrowd* crowd = CrowdOf();
    if (locked) {
        if (crowd && _index >= 0) {
            crowd->ResetMove(_index);
            crowd->SetParams(_index, Params());
            crowd->Halt(_index);
        }
        _moving = false;
        _arrived = false;
    } else if (crowd && _index >= 0) {
        // Takes a new seat where the body is now, with unlocked parameters. The goal was dropped
        // on locking and must be set again.
        Seat(GetTransform()->Position());
    }
}

void NavAgent::Warp(glm::vec3 position) {
    if (Rigidbody* body = _body.Get(); body && body->IsInWorld())
        body->SetPosition(position);
    else
        GetTransform()->SetPosition(position);
    _moving = false;
    _arrived = false;
    // Seated at once, without waiting for the next step. Seat also stores this position in
    // `_lastFed`, so the jump check starts from the new place.
    if (CrowdOf()) Seat(position);
}

glm::vec3 NavAgent::Velocity() const {
    NavCrowd* crowd = CrowdOf();
    return crowd && _index >= 0 ? crowd->Velocity(_index) : glm::vec3(0.0f);
}

bool NavAgent::Validate(std::string_view prefix) const {
    bool ok = true;
    // Goes on after a failure, so one call reports every bad value. A NaN fails either comparison
    // and is reported too.
    auto check = [&](float value, bool positive, const char* name) {
        if (positive ? value > 0.0f : value >= 0.0f) return;
        Log::Error("{} {} must be {}", prefix, name, positive ? "positive" : "0 or more");
        ok = false;
    };
    check(Radius, true, "Radius");
    check(Height, true, "Height");
    check(Speed, false, "Speed");
    check(Acceleration, true, "Acceleration");
    check(EndReachedDistance, false, "EndReachedDistance");
    return ok;
}

void NavAgent::Start() {
    _body = GetComponent<Rigidbody>();
    FindNavigation();
}

void NavAgent::OnEnable() {
    // The first enable comes before Start and leaves the lookup to it; later ones must join again,
    // because OnDisable has left the crowd.
    if (HasStarted()) FindNavigation();
}

void NavAgent::OnDisable() {
    Leave();
}

void NavAgent::BeforeCrowdStep(NavigationSettings& nav) {
    NavCrowd* crowd = nav.Crowd();
    if (!crowd) return LogOnce("its scene's navigation has no mesh");
    const glm::vec3 body = GetTransform()->Position();
    if (_index < 0) {
        Seat(body);
        return;
    }
    // Compares body with body: 0.6 in one frame is a jump, 0.1 is walking. The stray check below
    // compares crowd with body instead; a Radius of 0.4 allows 0.9.
    const bool jumped = glm::distance(body, _lastFed) > kJumpDistance;
    crowd->Feed(_index, body);
    // Pushed well off the mesh, the agent would walk on without its body: seat it again.
    const bool strayed = HorizontalDistance(crowd->Position(_index), body) > Radius + kJumpDistance;
    if (jumped || strayed) {
        // This drops the goal as well, so the agent stands until SetDestination is called again.
        Seat(body);
        return;
    }
    _lastFed = body;
    if (_locked) crowd->Halt(_index);
}

void NavAgent::AfterCrowdStep(NavigationSettings& nav) {
    NavCrowd* crowd = nav.Crowd();
    if (!crowd || _index < 0) return;
    if (_locked) {
        crowd->Halt(_index);
        // Leaves before the body is touched, so a locked agent's body keeps whatever velocity
        // other code gave it.
        return;
    }
    if (_moving) {
        const NavMoveState state = crowd->MoveState(_index);
        // The move ends without `_arrived`, which is how a failed path differs from a finished
        // one. A pending path falls through and simply waits.
        if (state == NavMoveState::Failed || state == NavMoveState::None) {
            _moving = false;
        } else if (state == NavMoveState::Valid) {
            bool reachesEnd = false;
            // Measured from the body, which trails the crowd's agent by up to a frame.
            const float left = crowd->NearRemainingDistance(_index, GetTransform()->Position(), reachesEnd);
            // A short distance alone is not enough: it must also run to the path's end, not just
            // to some nearer point.
            if (reachesEnd && left <= EndReachedDistance) {
                // Read before ResetMove gives the move up; RemainingDistance measures from it
                // after arrival.
                _destination = crowd->Goal(_index);
                crowd->ResetMove(_index);
                crowd->Halt(_index);
                _moving = false;
                _arrived = true;
            }
        }
    }
    // The crowd may step an agent woken this frame before its Start has looked its body up.
    if (!_body) _body = GetComponent<Rigidbody>();
    Rigidbody* body = _body.Get();
    if (!body) {
        if (!_bodyLogged)
            Log::Warning("NavAgent on '{}': no Rigidbody on its object to move",
                         GetGameObject()->HierarchyPath());
        _bodyLogged = true;
        return;
    }
    // A body something else made kinematic (carried, placed) is that thing's to move.
    if (body->IsKinematic()) return;
    const glm::vec3 v = crowd->Velocity(_index);
    // Only x and z come from the crowd. The body keeps its own y, so falling and gravity still
    // work.
    const glm::vec3 now = body->Velocity();
    // A resting body is left asleep.
    if (std::abs(v.x - now.x) > 1e-4f || std::abs(v.z - now.z) > 1e-4f) body->SetVelocity({v.x, now.y, v.z});
}

// Only forgets the seat. The crowd's slot must be freed with Remove beforehand, as Seat and Leave
// do, or it stays taken.
void NavAgent::Unseat() {
    _index = -1;
    _moving = false;
    _arrived = false;
}

NavCrowd* NavAgent::CrowdOf() const {
    NavigationSettings* nav = _nav.Get();
    return nav ? nav->Crowd() : nullptr;
}

NavigationSettings* NavAgent::FindNavigation() {
    NavigationSettings* nav = NavigationSettings::Of(GetGameObject()->GetScene());
    if (!nav) {
        LogOnce("its scene has no navigation settings");
        return nullptr;
    }
    nav->AddAgent(this);
    _nav = nav;
    return nav;
}

NavCrowdAgentParams NavAgent::Params() const {
    return {Radius, Height, Speed, Acceleration, _locked};
}

bool NavAgent::Seat(glm::vec3 position) {
    NavCrowd* crowd = CrowdOf();
    if (!crowd) return false;
    // Freed before the Add below, so that an agent in a full crowd can get a slot again.
    if (_index >= 0) crowd->Remove(_index);
    Unseat();
    NavPoint at;
    if (!crowd->Mesh().FindNearest(position, at)) {
        LogOnce(fmt::format("it is off the navigation mesh at ({:.2f}, {:.2f}, {:.2f})", position.x,
                            position.y, position.z));
        return false;
    }
    _index = crowd->Add(at, Params());
    if (_index < 0) {
        LogOnce(fmt::format("the scene's crowd is full ({} agents)", crowd->Capacity()));
        return false;
    }
    ++_seatCount;
    // Stores the position asked for, not the mesh point found, because the jump check compares it
    // with the body.
    _lastFed = position;
    return true;
}

void NavAgent::Leave() {
    // CrowdOf goes through `_nav`, so the slot is freed first and `_nav` is cleared last.
    if (NavCrowd* crowd = CrowdOf(); crowd && _index >= 0) crowd->Remove(_index);
    Unseat();
    if (NavigationSettings* nav = _nav.Get()) nav->RemoveAgent(this);
    _nav = nullptr;
}

void NavAgent::LogOnce(std::string_view problem) {
    // BeforeCrowdStep tries again each frame, so this keeps the log from flooding. One flag covers
    // all problems: after the first warning, a different one stays silent too.
    if (_logged) return;
    _logged = true;
    Log::Warning("NavAgent on '{}': {}; it stands", GetGameObject()->HierarchyPath(), problem);
}

}  // namespace engine
