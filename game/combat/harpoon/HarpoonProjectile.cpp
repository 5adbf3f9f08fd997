/*
 * Looks up the hook's own components on first use and keeps the references, and checks that the
 * hook starts in its resting state: body kinematic, collider off. HarpoonSystem switches both for
 * the flight and back again for the return.
 */
#include "game/combat/harpoon/HarpoonProjectile.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace game {

engine::Transform* HarpoonProjectile::CachedTransform() {
    // A failed search leaves the reference empty, so the next call searches again; the two lookups
    // below work alike.
    if (!_transform) _transform = engine::ObjRef<engine::Transform>(GetTransform());
    return _transform.Get();
}

engine::Collider* HarpoonProjectile::CachedCollider() {
    if (!_collider) _collider = engine::ObjRef<engine::Collider>(GetComponent<engine::Collider>());
    return _collider.Get();
}

CollisionCollector* HarpoonProjectile::CachedCollector() {
    if (!_collector) _collector = engine::ObjRef<CollisionCollector>(GetComponent<CollisionCollector>());
    return _collector.Get();
}

engine::Rigidbody* HarpoonProjectile::Body() {
    CollisionCollector* collector = CachedCollector();
    return collector ? collector->RB() : nullptr;
}

bool HarpoonProjectile::Validate(const std::string& sPrefix, Mode) {
    bool ok = true;
    auto fail = [&](const char* text) {
        engine::Log::Error(sPrefix + text);
        ok = false;
    };
    const engine::Collider* collider = GetComponent<engine::Collider>();
    if (!collider) fail(" HarpoonProjectile missing Collider");
    if (!GetComponent<CollisionCollector>()) fail(" HarpoonProjectile missing CollisionCollector");
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        fail(" HarpoonProjectile missing Rigidbody");
    } else if (!body->IsKinematic()) {
        fail(" HarpoonProjectile's Rigidbody must be kinematic while the hook is on the gun");
    }
    // A missing collider was already reported above, so only an existing one is tested for being
    // off.
    if (collider && collider->Enabled()) fail(" HarpoonProjectile's Collider must be off while the hook is on the gun");
    return ok;
}

}  // namespace game
