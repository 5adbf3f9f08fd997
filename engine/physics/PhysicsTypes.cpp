/*
 * Turns the handles held by hits and collision records into pointers, looked up afresh at each
 * call, so a caller must be ready for null. Object and transform lookups try the body before the
 * collider.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider* RaycastHit::GetCollider() const {
    return ColliderRef.Get();
}
Rigidbody* RaycastHit::GetRigidbody() const {
    return BodyRef.Get();
}
Collider* Collision::GetCollider() const {
    return ColliderRef.Get();
}
Rigidbody* Collision::GetRigidbody() const {
    return BodyRef.Get();
}

Transform* RaycastHit::GetTransform() const {
    if (Rigidbody* body = BodyRef.Get()) return body->GetTransform();
    if (Collider* c = ColliderRef.Get()) return c->GetTransform();
    return nullptr;
}

GameObject* Collision::GetGameObject() const {
    if (Rigidbody* body = BodyRef.Get()) return body->GetGameObject();
    if (Collider* c = ColliderRef.Get()) return c->GetGameObject();
    return nullptr;
}

// Going through GetGameObject keeps the same body-before-collider order here, and its null is
// passed on.
Transform* Collision::GetTransform() const {
    GameObject* o = GetGameObject();
    return o ? o->GetTransform() : nullptr;
}

}  // namespace engine
