#pragma once
/// The one physics world of the process, over Bullet. The engine loop resets it when a loop starts
/// and ends, steps it at the fixed step after the FixedUpdates, then delivers the trigger and
/// collision callbacks found by comparing contact pairs with the previous step's. Bodies and
/// colliders join and leave it by themselves as their components are enabled and disabled.
///
/// Contact rules: the layers of the two colliders must collide by the matrix, no ignore entry may
/// name the pair, and the custom pair filter (if any) must accept it. Colliders of one body never
/// touch each other. Solid pairs need a dynamic body on one side; trigger pairs need a body
/// (kinematic is enough) on one side.
#include "engine/physics/LayerCollisionMatrix.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Collider;

namespace detail {
class WorldImpl;
}

class PhysicsWorld {
public:
    /// Decides whether two colliders may touch, beside the layer matrix and ignore entries.
    using PairFilter = std::function<bool(const Collider& a, const Collider& b)>;

    static PhysicsWorld& Instance();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Back to an empty world: no bodies or colliders (components still holding one are
    /// forgotten), default gravity and settings, no ignore entries, filter or queued events. The
    /// layer matrix stays: it is project content, fed by the layer table before any loop runs.
    void Reset();

    /// Default (0, -9.81, 0).
    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);

    const LayerCollisionMatrix& LayerCollisions() const;
    /// Takes the whole matrix (from the project's layer table); existing pairs are judged again.
    void SetLayerCollisions(const LayerCollisionMatrix& matrix);
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    /// Makes two colliders pass through each other (or stops doing so). The entry lasts until one
    /// of them is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
    /// Null removes it.
    void SetPairFilter(PairFilter filter);

    /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    /// Impacts slower than this (m/s) do not bounce (default 2).
    float BounceThreshold() const;
    void SetBounceThreshold(float speed);
    /// Contact solver passes per step (default 10).
    int SolverIterations() const;
    void SetSolverIterations(int iterations);

    /// One simulation step of `dt` seconds: pending changes, transform sync, forces, the Bullet
    /// step, write-back to transforms, then the contact comparison that queues the callbacks.
    void Step(float dt);
    /// Shows interpolated bodies between their last two physics poses, `alpha` of the way from the
    /// pose before the last step to the pose after it (the engine loop passes the share of a step
    /// left over after the frame's fixed steps).
    void Interpolate(float alpha);
    /// Calls the callbacks queued by the last Step; safe against anything they destroy.
    void DeliverEvents();
    /// Moves bodies and colliders whose transforms game code changed, now rather than at the
    /// next step (queries otherwise see the state of the last step).
    void SyncTransforms();

    size_t BodyCount() const;
    /// Colliders in the world, static, attached and triggers.
    size_t ColliderCount() const;
    int64_t StepCount() const;
    /// Processor time of the calling thread spent in Step so far, in seconds (for benchmarks that
    /// tell the simulation's share of a frame from the rest).
    double StepSeconds() const { return _stepSeconds; }
    /// Joint constraints now in Bullet's world (a joint whose body is gone or idle holds none).
    size_t ConstraintCount() const;

    detail::WorldImpl& Impl() { return *_impl; }

private:
    PhysicsWorld();
    ~PhysicsWorld();
    double _stepSeconds = 0.0;
    std::unique_ptr<detail::WorldImpl> _impl;
};

}  // namespace engine
