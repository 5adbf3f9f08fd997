#pragma once
/// World queries. Each takes a layer mask (tested against the collider's object's layer) and a
/// trigger rule, and sees colliders as of the last physics step (plus colliders added since).
/// Rays skip colliders that contain their origin and the back faces of triangle meshes. Results
/// of the "All" and "NonAlloc" forms come nearest first; NonAlloc keeps the nearest that fit.
/// Casts report colliders that overlap the shape at its start at distance 0, with the normal
/// against the cast direction and the point nearest to the start; the closest-hit forms skip them.
#include "engine/physics/Bounds.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace engine {

class Physics {
public:
    using QTI = QueryTriggerInteraction;

    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void SyncTransforms();

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    /// The first hit between two points.
    static bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit,
                         uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance = kInfiniteDistance,
                                              uint32_t layerMask = Layers::DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                              uint32_t layerMask = Layers::DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    /// Fills `results` (one hit per collider) and returns how many it holds.
    static int RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                               float maxDistance = kInfiniteDistance,
                               uint32_t layerMask = Layers::DefaultRaycastLayers,
                               QTI triggers = QTI::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = kInfiniteDistance,
                               uint32_t layerMask = Layers::DefaultRaycastLayers,
                               QTI triggers = QTI::UseGlobal);

    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfiniteDistance,
                           uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                 float maxDistance = kInfiniteDistance,
                                                 uint32_t layerMask = Layers::DefaultRaycastLayers,
                                                 QTI triggers = QTI::UseGlobal);
    static int SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfiniteDistance,
                                  uint32_t layerMask = Layers::DefaultRaycastLayers,
                                  QTI triggers = QTI::UseGlobal);

    static bool BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RaycastHit& hit,
                        glm::quat orientation = glm::quat(1, 0, 0, 0), float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                                              glm::quat orientation = glm::quat(1, 0, 0, 0),
                                              float maxDistance = kInfiniteDistance,
                                              uint32_t layerMask = Layers::DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    static int BoxCastNonAlloc(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                               std::span<RaycastHit> results, glm::quat orientation = glm::quat(1, 0, 0, 0),
                               float maxDistance = kInfiniteDistance,
                               uint32_t layerMask = Layers::DefaultRaycastLayers,
                               QTI triggers = QTI::UseGlobal);

    /// Colliders touching or inside the sphere / box, in a stable order.
    static std::vector<Collider*> OverlapSphere(glm::vec3 position, float radius,
                                                uint32_t layerMask = Layers::AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    static int OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = Layers::AllLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                             glm::quat orientation = glm::quat(1, 0, 0, 0),
                                             uint32_t layerMask = Layers::AllLayers,
                                             QTI triggers = QTI::UseGlobal);
    static int OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                  glm::quat orientation = glm::quat(1, 0, 0, 0),
                                  uint32_t layerMask = Layers::AllLayers, QTI triggers = QTI::UseGlobal);
    static bool CheckSphere(glm::vec3 position, float radius,
                            uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool CheckBox(glm::vec3 center, glm::vec3 halfExtents,
                         glm::quat orientation = glm::quat(1, 0, 0, 0),
                         uint32_t layerMask = Layers::DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

    /// Box around the enabled, non-trigger colliders of `root` and its descendants whose objects
    /// are active by their own flags (so it works on inert templates); false when there are none.
    static bool CollidersBounds(const GameObject& root, Bounds& bounds, bool includeTriggers = false);
};

}  // namespace engine
