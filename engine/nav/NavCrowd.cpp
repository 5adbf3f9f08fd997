/*
 * Runs a Detour crowd behind plain engine types: settings and points are turned into Detour's
 * structures on the way in, and agent state is read straight from Detour's slots on the way out.
 * Add hands out a slot index, and the other per-agent calls take that index without checking it,
 * until Remove frees the slot. A move request only marks the agent; Update does the planning and
 * stepping, so new velocities and path corners appear after it. Feed belongs before Update, so
 * that steering starts from where the body really is.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <stdexcept>

namespace engine {
namespace {

dtCrowdAgentParams ToDetour(const NavCrowdAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.Radius;
    d.height = p.Height;
    d.maxAcceleration = p.Acceleration;
    // A still agent keeps its radius, so others go round it, but has no speed of its own and no
    // steering flags. It brakes at its acceleration; only Halt stops it at once.
    d.maxSpeed = p.Still ? 0.0f : p.MaxSpeed;
    // Neighbours within a dozen radii are weighed; paths are shortened over thirty.
    d.collisionQueryRange = p.Radius * 12.0f;
    // With the default radius of 0.5, neighbours count within 6 units and paths are shortened over
    // 15.
    d.pathOptimizationRange = p.Radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = p.Still ? 0
                            : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance slot 0 is the one the constructor adjusts, so this number and that one must stay
    // the same.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

// Only a pointer to the mesh is kept, so the mesh must outlive the crowd. The number of slots is
// fixed here.
NavCrowd::NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius)
    : _mesh(&mesh), _crowd(dtAllocCrowd()), _capacity(capacity) {
    if (!_crowd || !_crowd->init(capacity, maxAgentRadius, mesh.Detour()))
        throw std::runtime_error("NavCrowd: Detour could not make a crowd");
    // Looking a second ahead: with Detour's default of 2.5 s an agent slows down far before a
    // goal that lies against a wall, since the wall's edge of the mesh counts as an obstacle.
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.horizTime = 1.0f;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(_crowd);
}

// Detour keeps a slot for the whole capacity, used or not, so the active ones have to be counted.
int NavCrowd::ActiveCount() const {
    int count = 0;
    for (int i = 0; i < _capacity; ++i)
        if (_crowd->getAgent(i)->active) ++count;
    return count;
}

int NavCrowd::Add(const NavPoint& at, const NavCrowdAgentParams& params) {
    const dtCrowdAgentParams p = ToDetour(params);
    // Only the position is passed on; Detour looks up the polygon under it by itself.
    return _crowd->addAgent(&at.Position.x, &p);
}

void NavCrowd::Remove(int index) {
    // The slot can be given to the next agent added, so the caller must forget the index.
    _crowd->removeAgent(index);
}

void NavCrowd::SetParams(int index, const NavCrowdAgentParams& params) {
    const dtCrowdAgentParams p = ToDetour(params);
    _crowd->updateAgentParameters(index, &p);
}

void NavCrowd::RequestMove(int index, const NavPoint& goal) {
    // The goal must come from a successful FindNearest: polygon 0 is Detour's null reference, and
    // it ignores such a request.
    _crowd->requestMoveTarget(index, goal.Polygon, &goal.Position.x);
}

bool NavCrowd::MoveGoal(int index, const NavPoint& goal) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    // A partial path ends short of its goal, so sliding its end would not lead to the new one.
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->partial) return false;
    if (!agent->corridor.moveTargetPosition(&goal.Position.x, _mesh->Query(), &_mesh->Filter())) return false;
    // The corridor's end is where the goal could be slid to; a wall on the way means a new search.
    if (glm::distance(ToVec(agent->corridor.getTarget()), goal.Position) > 0.01f) return false;
    // Detour plans again from the agent's own target fields, so they must follow the corridor's
    // new end.
    agent->targetRef = agent->corridor.getLastPoly();
    dtVcopy(agent->targetPos, agent->corridor.getTarget());
    return true;
}

void NavCrowd::ResetMove(int index) {
    _crowd->resetMoveTarget(index);
}

void NavCrowd::Halt(int index) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
}

NavMoveState NavCrowd::MoveState(int index) const {
    switch (_crowd->getAgent(index)->targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            return NavMoveState::Pending;
        case DT_CROWDAGENT_TARGET_VALID:
            return NavMoveState::Valid;
        case DT_CROWDAGENT_TARGET_FAILED:
            return NavMoveState::Failed;
        default:
            return NavMoveState::None;
    }
}

glm::vec3 NavCrowd::Goal(int index) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    // Until the search is done the corridor does not lead to the goal yet, so the requested
    // position is given.
    return agent->targetState == DT_CROWDAGENT_TARGET_VALID ? ToVec(agent->corridor.getTarget())
                                                            : ToVec(agent->targetPos);
}

void NavCrowd::Feed(int index, glm::vec3 position) {
    dtCrowdAgent* agent = _crowd->getEditableAgent(index);
    if (agent->state != DT_CROWDAGENT_STATE_WALKING) return;
    // The position is read back from the corridor, which has kept it on the mesh, rather than
    // copied from the body.
    if (agent->corridor.movePosition(&position.x, _mesh->Query(), &_mesh->Filter()))
        dtVcopy(agent->npos, agent->corridor.getPos());
}

glm::vec3 NavCrowd::Position(int index) const {
    return ToVec(_crowd->getAgent(index)->npos);
}

glm::vec3 NavCrowd::Velocity(int index) const {
    return ToVec(_crowd->getAgent(index)->vel);
}

float NavCrowd::RemainingDistance(int index) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->corridor.getPathCount() == 0) return 0.0f;
    constexpr int kMaxCorners = 256;
    float corners[kMaxCorners * 3];
    int count = 0;
    _mesh->Query()->findStraightPath(agent->npos, agent->corridor.getTarget(), agent->corridor.getPath(),
                                     agent->corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                     kMaxCorners);
    float length = 0.0f;
    glm::vec3 from = ToVec(agent->npos);
    // The first corner is the start itself and adds nothing: from (0,0,0) over (3,0,0) to (3,0,4)
    // gives 0 + 3 + 4 = 7.
    for (int i = 0; i < count; ++i) {
        const glm::vec3 to = ToVec(corners + i * 3);
        length += glm::distance(from, to);
        from = to;
    }
    return length;
}

float NavCrowd::NearRemainingDistance(int index, glm::vec3 from, bool& reachesEnd) const {
    const dtCrowdAgent* agent = _crowd->getAgent(index);
    reachesEnd = false;
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    float length = 0.0f;
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 to = ToVec(agent->cornerVerts + i * 3);
        length += glm::distance(from, to);
        from = to;
        // Without this flag the corners stop before the path's end, and the length is only that of
        // the near part.
        if (agent->cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
    }
    // No corner left means the end is where the agent stands.
    if (agent->ncorners == 0) {
        reachesEnd = true;
        length = glm::distance(from, ToVec(agent->corridor.getTarget()));
    }
    return length;
}

void NavCrowd::Update(float dt) {
    // Detour spreads long searches over several updates, so a request can stay Pending after this
    // returns.
    _crowd->update(dt, nullptr);
}

}  // namespace engine
