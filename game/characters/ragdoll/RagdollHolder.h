#pragma once
/// The object below a character that holds its limbs' bodies and colliders. Off, the bodies are
/// kinematic and the colliders disabled, so the animator moves the limbs; on, physics does.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class RagdollHolder : public engine::Component {
public:
    /// Physics drives the limbs.
    void EnableRagdoll();
    /// The animator drives the limbs.
    void DisableRagdoll();
    /// The body whose position is nearest to the point (the first of equal ones); null without any.
    engine::Rigidbody* FindHitRigidbody(glm::vec3 hitPoint);
    /// The bodies on the holder's object and below it (active ones), gathered on first use.
    const std::vector<engine::ObjRef<engine::Rigidbody>>& Rigidbodies();
    const std::vector<engine::ObjRef<engine::Collider>>& Colliders();

private:
    void Gather();

    std::vector<engine::ObjRef<engine::Rigidbody>> _ragdollRigidbodies;
    std::vector<engine::ObjRef<engine::Collider>> _ragdollColliders;
    bool _gathered = false;
};

}  // namespace game
