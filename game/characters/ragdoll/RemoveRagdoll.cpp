/*
 * Collects an object's ragdoll physics components at start and destroys them in the first update
 * that sees the flag set.
 */
#include "game/characters/ragdoll/RemoveRagdoll.h"

#include "engine/scene/GameObject.h"

namespace game {

namespace {

// Appends to the list, so the three collider kinds can share one. Inactive children are searched
// too.
template <class T>
void Gather(const engine::Component& from, std::vector<engine::ObjRef<engine::Component>>& into) {
    for (T* found : from.GetComponentsInChildren<T>(true)) into.emplace_back(found);
}

void DestroyNow(std::vector<engine::ObjRef<engine::Component>>& list) {
    for (auto& ref : list)
        if (engine::Component* c = ref.Get()) engine::Object::DestroyImmediate(c);
    list.clear();
}

}  // namespace

void RemoveRagdoll::Start() {
    Gather<engine::SphereCollider>(*this, _colliders);
    Gather<engine::BoxCollider>(*this, _colliders);
    Gather<engine::CapsuleCollider>(*this, _colliders);
    Gather<engine::CharacterJoint>(*this, _joints);
    Gather<engine::Rigidbody>(*this, _bodies);
}

void RemoveRagdoll::Update() {
    // The flag is reset before the work, and the lists end up empty, so setting it again destroys
    // nothing more.
    if (!delRb) return;
    delRb = false;
    // Joints before bodies: a joint must not outlive the body it holds.
    DestroyNow(_colliders);
    DestroyNow(_joints);
    DestroyNow(_bodies);
}

}  // namespace game
