/*
 * Casts the beam and lays out its line, textures and particles from the result. Start gathers the
 * particle systems once; Update then works through those cached lists and overwrites _target on
 * each cast, hit or miss. OnDisable empties _target because Update no longer runs to refresh it.
 */
#include "game/combat/scaler/SimpleLaser.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "game/frame/utils/ParticleSystemsUnder.h"

#include <glm/geometric.hpp>

namespace game {

engine::GameObject* SimpleLaser::Target() const {
    return GetGameObject() && GetGameObject()->ActiveInHierarchy() ? _target.Get() : nullptr;
}

void SimpleLaser::Start() {
    _effects = ParticleSystemsUnder(GetGameObject());
    _hit = ParticleSystemsUnder(hitEffect.Get());
}

void SimpleLaser::OnDisable() {
    _target = engine::ObjRef<engine::GameObject>();
}

void SimpleLaser::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    const engine::Transform* self = GetTransform();
    const glm::vec3 origin = self->Position();
    const glm::vec3 forward = self->Forward();
    if (line) {
        if (engine::Material* material = line->GetMaterial()) {
            // Length.x and Length.z are set at the end of Update, so the scale applied here
            // follows the previous frame's beam: with mainTextureLength 1, a beam 12 units long
            // gives 12 on the next frame. The y and w parts stay as configured.
            material->SetTextureScale("_MainTex", {Length.x, Length.y});
            material->SetTextureScale("_Noise", {Length.z, Length.w});
        }
        if (line->PositionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, origin);
    }
    engine::RaycastHit hit;
    glm::vec3 end;
    if (engine::Physics::Raycast(origin, forward, hit, maxDist, ~0u, engine::QueryTriggerInteraction::Ignore)) {
        engine::Rigidbody* body = hit.GetRigidbody();
        // A collider without a rigidbody still ends the beam but gives no target.
        _target = engine::ObjRef<engine::GameObject>(body ? body->GetGameObject() : nullptr);
        end = hit.Point;
        if (engine::GameObject* effect = hitEffect.Get()) {
            effect->GetTransform()->SetPosition(hit.Point + hit.Normal * hitOffset);
            // Faces away from the surface while hitOffset is below 1; at 1 the effect would sit on
            // the very point it looks at.
            effect->GetTransform()->LookAt(hit.Point + hit.Normal);
        }
        for (const auto& ref : _effects)
            if (engine::ParticleSystem* system = ref.Get(); system && !system->IsPlaying()) system->Play();
    } else {
        _target = engine::ObjRef<engine::GameObject>();
        end = origin + forward * maxDist;
        if (engine::GameObject* effect = hitEffect.Get()) effect->GetTransform()->SetPosition(end);
        // A miss stops just the hit effect's systems; others under the beam play on.
        for (const auto& ref : _hit)
            if (engine::ParticleSystem* system = ref.Get(); system && system->IsPlaying()) system->Stop();
    }
    if (line) line->SetPosition(1, end);
    const float length = glm::length(end - origin);
    Length.x = mainTextureLength * length;
    Length.z = noiseTextureLength * length;
}

}  // namespace game
