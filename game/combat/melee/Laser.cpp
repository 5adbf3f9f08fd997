/*
 * Draws a beam as a two-point line in world space and switches the particles that go with it.
 * EndPoint has to be set before UpdateLaser(true), which computes the line and the texture scales
 * from it on the spot. Each particle list is searched for once, on first use, and then kept.
 */
#include "game/combat/melee/Laser.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/utils/ParticleSystemsUnder.h"

namespace game {

engine::LineRenderer* Laser::Line() {
    if (!_lineRenderer)
        _lineRenderer = engine::ObjRef<engine::LineRenderer>(GetComponent<engine::LineRenderer>());
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!line && !_wasNoLineLogged) {
        engine::Log::Error("Laser: " + GetGameObject()->Name() +
                           " has no LineRenderer of its own and names none; its beam is not drawn");
        _wasNoLineLogged = true;
    }
    return line;
}

void Laser::UpdateLaser(bool enable) {
    engine::LineRenderer* line = Line();
    if (!line) return;
    line->SetEnabled(enable);
    if (!enable) return;
    const glm::vec3 origin = GetTransform()->Position();
    const float length = glm::length(EndPoint - origin);
    // Only x and z are derived; y and w keep their content values. A beam 5 units long with
    // _mainTextureLength 2 gets a main texture scale of 10 along its length.
    _length.x = length * _mainTextureLength;
    _length.z = length * _noiseTextureLength;
    // The beam's textures repeat along its length instead of stretching with it.
    engine::Material* material = line->GetMaterial();
    material->SetTextureScale(kMainTexture, {_length.x, _length.y});
    material->SetTextureScale(kNoiseTexture, {_length.z, _length.w});
    line->UseWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, origin);
    line->SetPosition(1, EndPoint);
}

void Laser::UpdateHitEffect(glm::vec3 endPoint, glm::vec3 normal) {
    engine::Transform* hit = _hitEffect.Get();
    if (!hit) return;
    hit->SetPosition(endPoint + normal * _hitOffset);
    // The target lies one normal further out than the effect, 1.1 against 0.1 with the default
    // offset, so the effect faces along the normal.
    hit->LookAt(endPoint + normal * (_hitOffset + 1.0f));
}

void Laser::SetPlaying(const std::vector<engine::ObjRef<engine::ParticleSystem>>& systems, bool active) {
    for (const auto& ref : systems) {
        engine::ParticleSystem* system = ref.Get();
        // A driver may repeat the same call every frame without restarting effects that already
        // play.
        if (!system || system->IsPlaying() == active) continue;
        if (active)
            system->Play();
        else
            system->Stop();
    }
}

void Laser::SetActiveHitEffect(bool active) {
    if (!_hitFound) {
        const engine::Transform* hit = _hitEffect.Get();
        _hit = ParticleSystemsUnder(hit ? hit->GetGameObject() : nullptr);
        _hitFound = true;
    }
    SetPlaying(_hit, active);
}

void Laser::SetActiveAllEffects(bool active) {
    if (!_effectsFound) {
        _effects = ParticleSystemsUnder(GetGameObject());
        _effectsFound = true;
    }
    SetPlaying(_effects, active);
}

bool Laser::IsLaserOn() const {
    // Reads the reference directly instead of through Line(), so asking neither looks up a
    // renderer nor logs an error.
    const engine::LineRenderer* line = _lineRenderer.Get();
    return line ? line->Enabled() : false;
}

}  // namespace game
