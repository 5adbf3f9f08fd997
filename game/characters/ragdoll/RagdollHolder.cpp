/*
 * Switches a character's limbs between animation and physics and finds the limb nearest to a hit.
 * The public methods gather the bodies and colliders first, so whichever is called first fills the
 * lists and the others reuse them.
 */
#include "game/characters/ragdoll/RagdollHolder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace game {

void RagdollHolder::Gather() {
    if (_gathered) return;
    // Set before the search and whatever it finds, so an object without limbs is not searched
    // again. Limbs added after this call are not picked up.
    _gathered = true;
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(false))
        _ragdollRigidbodies.emplace_back(body);
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(false))
        _ragdollColliders.emplace_back(collider);
}

const std::vector<engine::ObjRef<engine::Rigidbody>>& RagdollHolder::Rigidbodies() {
    Gather();
    return _ragdollRigidbodies;
}

const std::vector<engine::ObjRef<engine::Collider>>& RagdollHolder::Colliders() {
    Gather();
    return _ragdollColliders;
}

void RagdollHolder::EnableRagdoll() {
    Gather();
    for (const auto& body : _ragdollRigidbodies)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(false);
    for (const auto& collider : _ragdollColliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
}

void RagdollHolder::DisableRagdoll() {
    Gather();
    for (const auto& body : _ragdollRigidbodies)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
    for (const auto& collider : _ragdollColliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

engine::Rigidbody* RagdollHolder::FindHitRigidbody(glm::vec3 hitPoint) {
    Gather();
    engine::Rigidbody* nearest = nullptr;
    float best = 0.0f;
    for (const auto& body : _ragdollRigidbodies) {
        engine::Rigidbody* b = body.Get();
        if (!b) continue;
        const glm::vec3 d = b->GetTransform()->Position() - hitPoint;
        // Squared distances order the same way as real ones and need no root: offsets (3, 4, 0)
        // and (0, 0, 6) give 25 and 36, so the first body wins.
        const float distance = glm::dot(d, d);
        if (!nearest || distance < best) {
            nearest = b;
            best = distance;
        }
    }
    return nearest;
}

}  // namespace game
