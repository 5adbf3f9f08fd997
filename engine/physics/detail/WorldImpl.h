#pragma once
// Engine-internal: the physics world behind PhysicsWorld, Physics, Rigidbody and Collider. Holds
// the Bullet world, one record per body and per collider, the contact pairs of the last step and
// the callbacks waiting for delivery. Only engine/physics sources include it.
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ShapeGeometry.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Rigidbody;
class Collider;
class WheelCollider;
class Joint;
class Transform;
class GameObject;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;

/// What a Bullet collision object is to us (its user index); the user pointer is the record and
/// the second user index its side id (the record's slot, with kBodySide for a body).
enum class ObjKind : int { None = 0, Static = 1, Trigger = 2, Body = 3 };

struct ColliderRecord {
    Collider* Owner = nullptr;
    Transform* T = nullptr;                   // the owner's, cached for the per-step sync
    const GameObject* OwnerObject = nullptr;  // likewise
    ObjectId OwnerId;
    uint32_t Index = 0;          // slot: pair keys
    BodyRecord* Body = nullptr;  // attached body; null for a static collider
    bool Trigger = false;        // as registered
    ShapeGeom Geom;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<ShapeStorage> Storage;
    std::unique_ptr<btCollisionObject> Object;  // static colliders and triggers have their own
    bool ShapeDirty = true;
    bool SizeWarned = false;  // the clamp warning is given once per size the game sets
    bool InBullet = false;
    int ChildIndex = -1;  // in the body's compound
    Pose InBody;          // shape frame in the body frame (attached)
    // What the sync pass compares against.
    glm::vec3 SyncPos{0.0f};
    glm::quat SyncRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 SyncScale{1.0f};
    Pose SyncRel;  // shape frame in the body object's frame, from local values only
    int Layer = 0;
    Transform* Parent = nullptr;
    PhysicMaterial Material;
};

// Joints hold two records' btRigidBody (which lives as long as its record, through rebuilds, so a
// constraint can hold it) and are removed with either body. Wheel colliders are rays of their
// own, stepped by WorldWheels.cpp just before Bullet's step.
struct BodyRecord {
    Rigidbody* Owner = nullptr;
    Transform* T = nullptr;  // the owner's, cached: the step reads it for every body
    // The owner's settings the step needs, copied so that it need not touch the component.
    float Drag = 0.0f, AngularDrag = 0.0f, MaxAngularVelocity = 7.0f;
    bool Pending = false;  // forces wait in the component
    ObjectId OwnerId;
    uint32_t Index = 0;
    std::unique_ptr<btRigidBody> Body;  // one for the record's whole life, so joints can hold it
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btEmptyShape> Empty;
    std::vector<ColliderRecord*> Solids;
    std::vector<ColliderRecord*> Triggers;
    bool Kinematic = false;  // as built
    bool Built = false;
    bool Dirty = true;
    bool InBullet = false;
    // Kinematic with no collider of its own (a resting ragdoll's limb): nothing can touch it, so it
    // stays out of Bullet and the step does not follow its transform; a rebuild reads it again.
    bool Idle = false;
    uint32_t Builds = 0;  // rebuilds so far: the body frame (Offset) may change with each
    // A fixed or spring joint has held it: it stays in Bullet even when idle, so that the joint can
    // drag what it holds (a kinematic hook with its collider off). Kept for the record's life.
    bool Held = false;
    Pose Offset;  // body frame (centre of mass) in the object frame
    bool OffsetIsIdentity = false;
    glm::vec3 SyncPos{0.0f};
    glm::quat SyncRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 SyncScale{1.0f};
    Transform* Parent = nullptr;
    int Depth = 0;
    uint64_t Order = 0;  // registration order, the tie-break of the write-back order
    glm::vec3 PreVelocity{0.0f};
    bool HasMove = false, HasTurn = false;
    glm::vec3 MoveTarget{0.0f};
    glm::quat TurnTarget{1.0f, 0.0f, 0.0f, 0.0f};
    bool Moved = false;          // kinematic: moved in this step, so written back
    bool SuppressExits = false;  // a solid collider left: vanished pairs end silently
    // Interpolated: the transform shows a pose between the object poses of the last two steps,
    // and SyncPos/SyncRot hold that drawn pose, so that only game code's writes count as moves.
    bool Interpolated = false;
    Pose DrawFrom, DrawTo;
    int Wheels = 0;  // enabled wheel colliders pushing it, counted at each step
};

/// A pair of the last step, by record slots: two colliders (trigger pairs) or two sides
/// (collision pairs: a body, or a static collider). Handles are kept for the exit callbacks.
struct TrackedPair {
    uint64_t Key = 0;
    uint32_t SideA = 0, SideB = 0;  // collision pairs: side ids (kBodySide bit for bodies)
    ObjRef<Collider> ColliderA, ColliderB;
    ObjRef<Rigidbody> BodyA, BodyB;
    friend bool operator<(const TrackedPair& a, const TrackedPair& b) { return a.Key < b.Key; }
};
constexpr uint32_t kBodySide = 0x80000000u;

struct TriggerEvent {
    bool Enter = true;
    ObjRef<Collider> A, B;
    ObjRef<Rigidbody> BodyA, BodyB;
};

struct ContactData {
    glm::vec3 Point{0.0f};
    glm::vec3 NormalTowardA{0.0f};
    float Separation = 0.0f;
    ObjRef<Collider> ColliderA, ColliderB;
};

struct CollisionEvent {
    bool Enter = true;
    ObjRef<Collider> ColliderA, ColliderB;  // of the first contact
    ObjRef<Rigidbody> BodyA, BodyB;
    glm::vec3 VelocityA{0.0f}, VelocityB{0.0f};
    glm::vec3 ImpulseOnA{0.0f};
    std::vector<ContactData> Contacts;
};

class OverlapFilter;

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    static WorldImpl& Get();

    void Reset();
    uint64_t Epoch() const { return _epoch; }

    // Settings.
    glm::vec3 Gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    LayerCollisionMatrix LayerMatrix;
    bool QueriesHitTriggers = true;
    float BounceThreshold = 2.0f;
    int SolverIterations = 10;
    PhysicsWorld::PairFilter Filter;
    void ApplySettings();
    void SetIgnore(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(ObjectId a, ObjectId b) const;
    /// Every existing pair is found again under the current rules.
    void RefilterAll();
    /// The collider's objects leave the broadphase and come back, so its pairs are judged again.
    void Readd(ColliderRecord& c);

    // Registration (called by the components).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(ObjectId id);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    /// A setting of the body changed: `rebuild` for mass, centre of mass or collider changes.
    void BodyChanged(Rigidbody& b, bool rebuild);
    ColliderRecord* RecordOf(const Collider& c) const;
    BodyRecord* RecordOf(const Rigidbody& b) const;

    // Stepping (WorldStep.cpp).
    void Step(float dt);
    void SyncTransforms();
    void FlushDirty();
    void Teleport(BodyRecord& b, Pose objectPose);
    Pose ObjectPose(const BodyRecord& b) const;

    // Wheels (WorldWheels.cpp), in registration order.
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);
    /// Casts every wheel's ray and pushes the bodies by their suspensions and tyres.
    void StepWheels(float dt);
    size_t WheelCount() const { return _wheels.size(); }

    // Joints (WorldJoints.cpp), in registration order.
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    /// The body must stay in Bullet for a joint: an idle one is rebuilt into it before the next step.
    void KeepInBullet(BodyRecord& b);
    /// Brings every joint's constraint in line with its bodies just before Bullet's step.
    void StepJoints();
    /// Takes out every constraint that holds this body, before the body is freed.
    void DropJointsOf(const btRigidBody* body);
    void DropAllJoints();

    // Interpolation (WorldInterpolation.cpp).
    /// Writes the drawn pose of every interpolated body: `alpha` 0 is the pose before the last
    /// step, 1 the pose after it. Game code's writes since the last drawn pose are taken first.
    void Interpolate(float alpha);
    void SetInterpolated(BodyRecord& b, bool on);
    /// Takes what game code wrote over an interpolated body's drawn pose into the body: a position
    /// teleports it and restarts the interpolation; a rotation turns it about its physics position.
    void TakeTransform(BodyRecord& b, bool position, bool rotation);
    /// The object pose the body will have once the game code's writes are taken: its physics pose
    /// with the written position or rotation.
    Pose PendingPose(const BodyRecord& b) const;
    /// World pose of a collider's shape as queries and contacts will see it: from the body's
    /// physics pose for an interpolated body, from the transform otherwise.
    Pose ColliderPose(const Collider& c) const;

    // Events (WorldEvents.cpp).
    void GatherContacts();
    void DeliverEvents();
    void PurgeColliderPairs(uint32_t colliderIndex, bool staticSide);
    void PurgeBodyPairs(BodyRecord& b);

    // Queries (WorldQueries.cpp). Hits of one collider each, in no particular order.
    struct QueryHit {
        ColliderRecord* C = nullptr;
        float Distance = 0.0f;
        glm::vec3 Point{0.0f}, Normal{0.0f};
        int Triangle = -1;
        bool AtStart = false;  // a cast's start overlap
    };
    void RayAll(glm::vec3 origin, glm::vec3 dir, float maxDistance, uint32_t mask, bool triggers,
                std::vector<QueryHit>& out);
    /// `shape` is the query volume, centred on its frame; casts report start overlaps at 0.
    void SweepAll(const btConvexShape& shape, const Pose& start, glm::vec3 dir, float maxDistance,
                  uint32_t mask, bool triggers, std::vector<QueryHit>& out);
    void OverlapAll(const btConvexShape& shape, const Pose& pose, uint32_t mask, bool triggers,
                    std::vector<ColliderRecord*>& out);
    /// OverlapAll for a sphere, by the colliders' exact closest points.
    void OverlapSphereAll(const btSphereShape& shape, const Pose& pose, uint32_t mask, bool triggers,
                          std::vector<ColliderRecord*>& out);

    // Helpers.
    bool ColliderPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
    /// The collider a Bullet object (or a compound child of it) stands for.
    ColliderRecord* ColliderOf(const btCollisionObject* o, int child) const;
    ColliderRecord* ColliderOfWrapper(const btCollisionObjectWrapper* w) const;
    /// World pose of a collider's shape as the simulation has it.
    Pose ShapePose(const ColliderRecord& c) const;
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && QueriesHitTriggers);
    }

    btDiscreteDynamicsWorld* World() { return _world.get(); }
    const std::vector<BodyRecord*>& Bodies() const { return _bodies; }
    const std::vector<ColliderRecord*>& Colliders() const { return _colliders; }
    int64_t Steps = 0;

    // Contact book-keeping, kept by Bullet's manifold start/end callbacks so that a step looks
    // only at what changed: solid manifolds with contacts per side pair, the side pairs whose
    // count crossed zero, the manifolds that gained contacts since the last gather, and every
    // manifold with contacts that involves a trigger.
    void ManifoldStarted(btPersistentManifold* m);
    void ManifoldEnded(btPersistentManifold* m);
    std::unordered_map<uint64_t, int> ManifoldCounts;
    std::vector<uint64_t> ChangedKeys;
    std::vector<btPersistentManifold*> StartedManifolds;
    std::vector<btPersistentManifold*> TriggerManifolds;

    // Scratch and state shared by the step files.
    std::vector<TrackedPair> TriggerPairs, CollisionPairs;
    std::vector<TriggerEvent> TriggerQueue;
    std::vector<CollisionEvent> CollisionQueue;

private:
    friend struct OverlapCollector;
    void EnsureBullet();
    void DestroyBullet();
    ColliderRecord* NewColliderRecord();
    BodyRecord* NewBodyRecord();
    /// The nearest registered body on the collider's object or above it, other than `except`.
    BodyRecord* FindBodyFor(const Collider& c, const BodyRecord* except) const;
    void Attach(ColliderRecord& c, BodyRecord* body);
    void Detach(ColliderRecord& c);
    void BuildColliderShape(ColliderRecord& c);
    void AddOwnObject(ColliderRecord& c);
    void RemoveOwnObject(ColliderRecord& c);
    void RebuildBody(BodyRecord& b);
    void RemoveFromBullet(BodyRecord& b);
    void AddToBullet(BodyRecord& b);
    void PlaceTriggers(BodyRecord& b);
    void SyncCollider(ColliderRecord& c);
    /// Moves the body where game code moved its transform since the engine last wrote it.
    void SyncBodyPose(BodyRecord& b);
    void MarkDirty(BodyRecord& b);
    void ApplyBodyProperties(BodyRecord& b);
    bool QueryAccepts(const ColliderRecord& c, uint32_t mask, bool triggers) const;
    void PrepareBodies(float dt);
    void WriteBack();
    void SortBodies();

    uint64_t _epoch = 1;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<OverlapFilter> _filter;

    std::vector<std::unique_ptr<ColliderRecord>> _colliderSlots;
    std::vector<uint32_t> _freeColliders;
    std::vector<std::unique_ptr<BodyRecord>> _bodySlots;
    std::vector<uint32_t> _freeBodies;
    std::vector<ColliderRecord*> _colliders;  // dense, registration order (swap-removed)
    std::vector<BodyRecord*> _bodies;         // dense, write-back order once sorted
    std::vector<BodyRecord*> _dirtyBodies;    // to rebuild before the next step or query
    std::vector<WheelCollider*> _wheels;
    std::vector<Joint*> _joints;
    std::vector<QueryHit> _wheelHits;  // scratch of the wheels' rays
    bool _bodiesUnsorted = false;
    uint64_t _nextOrder = 0;

    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>{}(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> _ignored;
};

/// A collider's shape frame in its body object's frame, from local values only (no drift).
Pose RelativeShapePose(const Collider& c, const GameObject& root);
/// A collider's shape frame in the world, from its transform now.
Pose ShapeWorldPose(const Collider& c);

/// Bullet multiplies the two objects' coefficients; for two default materials that equals our
/// average when each object carries the square root. Only other materials need the (costlier)
/// per-contact callback that combines by their rules.
inline bool NeedsMaterialCallback(const PhysicMaterial& m) {
    return !(m == PhysicMaterial{});
}
inline float BulletFriction(const PhysicMaterial& m) {
    return NeedsMaterialCallback(m) ? m.DynamicFriction : std::sqrt(m.DynamicFriction);
}

inline uint64_t IdBits(ObjectId id) {
    return (uint64_t(id.Generation) << 32) | id.Index;
}

}  // namespace engine::detail
