/*
 * Forwards the physics API to one WorldImpl, which holds the settings, the Bullet world and the
 * contact rules. Setters that affect simulation store the value first and then have it applied:
 * ApplySettings for gravity, bounce and solver passes, RefilterAll for rules on which pairs may
 * touch. Step must come before DeliverEvents, since the step queues the callbacks.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

// Built on first use and kept until the process exits, so the world is shared by all callers.
PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() {
    _impl->Reset();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->Gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!detail::Finite(gravity)) {
        Log::Warning("Physics: gravity ({}, {}, {}) is not finite; it stays as it was", gravity.x, gravity.y,
                     gravity.z);
        return;
    }
    _impl->Gravity = gravity;
    _impl->ApplySettings();
}

const LayerCollisionMatrix& PhysicsWorld::LayerCollisions() const {
    return _impl->LayerMatrix;
}

void PhysicsWorld::SetLayerCollisions(const LayerCollisionMatrix& matrix) {
    // An equal matrix returns early, which spares judging the existing pairs again.
    if (matrix == _impl->LayerMatrix) return;
    _impl->LayerMatrix = matrix;
    _impl->RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (_impl->LayerMatrix.Collides(a, b) == collide) return;
    _impl->LayerMatrix.SetCollides(a, b, collide);
    _impl->RefilterAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return _impl->LayerMatrix.Collides(a, b);
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    _impl->SetIgnore(a, b, ignore);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return _impl->IsIgnored(a.Id(), b.Id());
}

// Two std::function values cannot be compared, so unlike the matrix setters this one refilters on
// every call.
void PhysicsWorld::SetPairFilter(PairFilter filter) {
    _impl->Filter = std::move(filter);
    _impl->RefilterAll();
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return _impl->QueriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    _impl->QueriesHitTriggers = hit;
}
float PhysicsWorld::BounceThreshold() const {
    return _impl->BounceThreshold;
}

void PhysicsWorld::SetBounceThreshold(float speed) {
    // Finiteness is tested before clamping: NaN or infinity gives the default 2, while -1 gives 0.
    _impl->BounceThreshold = std::isfinite(speed) ? std::max(0.0f, speed) : 2.0f;
    _impl->ApplySettings();
}

size_t PhysicsWorld::ConstraintCount() const {
    btDiscreteDynamicsWorld* world = _impl->World();
    // Without a Bullet world the count is 0.
    return world ? static_cast<size_t>(world->getNumConstraints()) : 0;
}

int PhysicsWorld::SolverIterations() const {
    return _impl->SolverIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    _impl->SolverIterations = std::max(1, iterations);
    _impl->ApplySettings();
}

namespace {

// Counts processor time of this thread alone, so waiting and other threads' work are left out; 1 s
// and 500000000 ns give 1.5.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

void PhysicsWorld::Step(float dt) {
    const double start = ThreadSeconds();
    _impl->Step(dt);
    // Adds up over all steps; callers wanting the cost of one frame take the difference of two
    // readings.
    _stepSeconds += ThreadSeconds() - start;
}
void PhysicsWorld::Interpolate(float alpha) {
    _impl->Interpolate(alpha);
}
void PhysicsWorld::DeliverEvents() {
    _impl->DeliverEvents();
}
void PhysicsWorld::SyncTransforms() {
    _impl->SyncTransforms();
}
size_t PhysicsWorld::BodyCount() const {
    return _impl->Bodies().size();
}
size_t PhysicsWorld::ColliderCount() const {
    return _impl->Colliders().size();
}
int64_t PhysicsWorld::StepCount() const {
    return _impl->Steps;
}

}  // namespace engine
