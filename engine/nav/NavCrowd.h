#pragma once
/// One DetourCrowd over a scene's navigation mesh: the agents' places on the mesh, their paths and
/// the velocities that steer them round each other. It moves nothing in the scene; NavAgent feeds
/// it the bodies' positions and takes its velocities back.
#include "engine/nav/NavMesh.h"

#include <glm/vec3.hpp>

#include <vector>

class dtCrowd;

namespace engine {

/// What one crowd agent is made with.
struct NavCrowdAgentParams {
    float Radius = 0.5f;
    float Height = 2.0f;
    float MaxSpeed = 3.5f;
    float Acceleration = 8.0f;
    /// A still agent neither steers nor is pushed by the crowd, but others still steer round it.
    bool Still = false;
};

enum class NavMoveState { None, Pending, Valid, Failed };

class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int Capacity() const { return _capacity; }
    int ActiveCount() const;
    NavMesh& Mesh() const { return *_mesh; }

    /// A new agent standing at `at`, with no path; -1 when the crowd is full.
    int Add(const NavPoint& at, const NavCrowdAgentParams& params);
    void Remove(int index);
    void SetParams(int index, const NavCrowdAgentParams& params);

    /// Asks for a path from where the agent stands to `goal`, computed in the next Update.
    void RequestMove(int index, const NavPoint& goal);
    /// Moves the end of the path being followed to `goal` without searching again: for a goal
    /// that moved a little. False (nothing changed) unless a whole path is being followed.
    bool MoveGoal(int index, const NavPoint& goal);
    /// Drops the path; the agent slows down and stands.
    void ResetMove(int index);
    /// Zero velocity at once.
    void Halt(int index);
    NavMoveState MoveState(int index) const;
    /// The goal of the last request (where a partial path ends once it is known).
    glm::vec3 Goal(int index) const;

    /// Slides the agent over the mesh surface towards `position` (its body moved a little).
    void Feed(int index, glm::vec3 position);
    glm::vec3 Position(int index) const;
    glm::vec3 Velocity(int index) const;
    /// Length of the rest of its path; 0 without one.
    float RemainingDistance(int index) const;
    /// The path's length from `from` (where the body stands) over the next few corners, and
    /// whether they reach its end.
    float NearRemainingDistance(int index, glm::vec3 from, bool& reachesEnd) const;

    /// Plans the requested paths and steps every agent by `dt` seconds.
    void Update(float dt);

private:
    NavMesh* _mesh;
    dtCrowd* _crowd;
    int _capacity;
};

}  // namespace engine
