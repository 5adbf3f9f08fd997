#pragma once
/// A walker on its scene's navigation mesh: it asks for paths, follows them at its maximum speed and
/// steers round the other agents of the scene's crowd. It never writes its transform: each frame the
/// crowd reads where the body on its object stands and sets the body's horizontal velocity (the
/// vertical is left to physics), so the body stays dynamic. A jump of the body (a teleport, being
/// placed, a hard push) seats the agent again where the body landed and drops its path.
///
/// Off the mesh, in a scene without navigation, or with the goal off the mesh (nothing within a small
/// box round it) the agent stands, with one log line per agent.
#include "engine/nav/NavCrowd.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec3.hpp>

namespace engine {

class NavigationSettings;

class NavAgent : public Component {
public:
    /// Size the crowd keeps others away from.
    float Radius = 0.5f;
    float Height = 2.0f;
    /// Maximum speed, units per second.
    float Speed = 3.5f;
    float Acceleration = 8.0f;
    /// Within this distance of the path's end the agent has arrived, and stops.
    float EndReachedDistance = 0.2f;

    template <class V>
    void Visit(V& v) {
        v("Radius", Radius);
        v("Height", Height);
        v("Speed", Speed);
        v("Acceleration", Acceleration);
        v("EndReachedDistance", EndReachedDistance);
    }

    float MaxSpeed() const { return Speed; }
    void SetMaxSpeed(float speed);

    /// Asks for a path from where the agent stands to the mesh point nearest `target`; the newest
    /// request replaces the one before. False when locked, off the mesh, or the target is.
    bool SetDestination(glm::vec3 target);
    /// Drops the path: the agent slows down and stands.
    void ResetPath();
    /// A requested path is still being searched.
    bool PathPending() const;
    /// A path was asked for and its end is not reached yet (searching counts).
    bool IsFollowingPath() const { return _moving; }
    /// Along the path to its end; to the last goal once arrived; 0 with no goal.
    float RemainingDistance() const;
    /// Where the path leads (the mesh point taken for the last request).
    glm::vec3 Destination() const { return _destination; }

    /// A locked agent ignores requests and has no velocity, but the others still steer round it.
    /// Unlocking seats it again where its body stands, with no path.
    bool IsLocked() const { return _locked; }
    void SetLocked(bool locked);

    /// Puts the body (and its object) at `position` now and seats the agent there, with no path.
    void Warp(glm::vec3 position);
    /// The velocity the crowd gives it (zero when standing or unseated).
    glm::vec3 Velocity() const;
    bool IsOnNavMesh() const { return _index >= 0; }
    /// Grows each time the agent is seated on the mesh (first placing, jumps, unlocking, warps).
    int SeatCount() const { return _seatCount; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Driven by the scene's NavigationSettings, around each crowd update.
    /// Seats or feeds the agent from its body.
    void BeforeCrowdStep(NavigationSettings& nav);
    /// Arrival, and the crowd's velocity onto the body.
    void AfterCrowdStep(NavigationSettings& nav);
    /// The crowd it stood in is gone (a new bake): it seats again in the next step.
    void Unseat();

private:
    NavCrowd* CrowdOf() const;
    NavigationSettings* FindNavigation();
    NavCrowdAgentParams Params() const;
    bool Seat(glm::vec3 position);
    void Leave();
    void LogOnce(std::string_view problem);

    ObjRef<NavigationSettings> _nav;
    ObjRef<Rigidbody> _body;
    int _index = -1;
    int _seatCount = 0;
    bool _moving = false;
    bool _arrived = false;
    bool _locked = false;
    bool _logged = false;
    bool _bodyLogged = false;
    glm::vec3 _destination{0.0f};
    glm::vec3 _lastFed{0.0f};
};

}  // namespace engine
