/*
 * Breaks an object into flying fragments with the help of the engine's Breakable part. Destroy is
 * the way in: it asks Rigid for the part, which is built from this component's settings on first
 * use and remembered in _rigid, and then demolishes it. The fragments get their outward speed
 * later, through the callback that Rigid installs.
 */
#include "game/characters/death/Destroyable.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

glm::vec3 OnUnitSphere() {
    const float z = engine::Random::Range(-1.0f, 1.0f);
    const float angle = engine::Random::Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

// Settings are copied only when the part is made, so changing destroyParts or the layer afterwards
// has no effect on a part already held in _rigid.
engine::Breakable* Destroyable::Rigid() {
    if (engine::Breakable* rigid = _rigid.Get()) return rigid;
    engine::GameObject* target = RFParent.Get() ? RFParent.Get() : GetGameObject();
    engine::Breakable* rigid = target->AddComponent<engine::Breakable>();
    rigid->demolishAtRunTime = true;
    rigid->fadeLifeTime = 0.5f;
    rigid->fadeTime = 0.5f;
    rigid->fragmentLayer = partsLayer.LayerIndex();
    rigid->fragmentCount = destroyParts;
    rigid->objectType = partsType;
    if (hasInnerMaterial) {
        rigid->hasInnerColor = true;
        rigid->innerColor = innerMaterial.Color;
    }
    rigid->damageModel = false;
    // Copied to a local so that the callback holds a plain number and not this component, which
    // may be gone when the fragments appear.
    const float speed = destroyExplosionStr;
    rigid->onDemolished = [speed](const std::vector<engine::Rigidbody*>& fragments) {
        for (engine::Rigidbody* body : fragments)
            if (body) body->SetVelocity(body->Velocity() + OnUnitSphere() * speed);
    };
    rigid->Initialize();
    _rigid = engine::ObjRef<engine::Breakable>(rigid);
    return rigid;
}

void Destroyable::Destroy() {
    engine::Breakable* rigid = Rigid();
    engine::GameObject* target = rigid->GetGameObject();
    // The kit takes the broken object away itself; one it could not cut still dies, whole.
    if (!rigid->Demolish()) engine::Object::Destroy(target);
    // When RFParent is what broke, this component's own object is still standing and has to go
    // separately. When both are the same object, the lines above have dealt with it.
    if (RFParent.Get() && target != GetGameObject()) engine::Object::Destroy(GetGameObject());
}

}  // namespace game
