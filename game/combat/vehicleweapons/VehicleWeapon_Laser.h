#pragma once
/// A continuous beam: while firing it draws a line to what it hits, up to its range, and burns the
/// Health it finds there (on the hit object or a parent) with ticks that grow on the same target.
/// A new target starts again at `damage`; a miss forgets the target, while a hit on something
/// without Health keeps it.
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/health/Health.h"
#include "game/combat/vehicleweapons/AVehicleWeapon.h"

#include <glm/vec4.hpp>

#include <vector>

namespace game {

class VehicleWeapon_Laser : public AVehicleWeapon {
public:
    /// The first tick on a target.
    float damage = 1.0f;
    /// Added to the tick after every tick on the same target.
    float damageIncrement = 0.2f;
    /// Seconds (scaled) between ticks.
    float shootCD = 0.1f;
    float maxDist = 50.0f;
    engine::ObjRef<engine::LineRenderer> lineRenderer;
    /// Placed where the beam ends.
    engine::ObjRef<engine::GameObject> hitEffect;
    /// Texture repeats per metre of beam.
    float mainTextureLength = 1.0f;
    float noiseTextureLength = 1.0f;
    /// How far off the surface the hit effect sits.
    float hitOffset = 0.1f;
    /// Every particle system of the weapon's object and below, found at start.
    std::vector<engine::ObjRef<engine::ParticleSystem>> Effects;
    /// Every particle system of the hit effect and below, found at start.
    std::vector<engine::ObjRef<engine::ParticleSystem>> Hit;
    /// x, y: the texture scale of "_MainTex"; z, w: of "_Noise". Applied a frame after it is measured.
    glm::vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};
    bool _isFire = false;
    /// The Health being burnt; empty once it is gone.
    engine::ObjRef<Health> targetHealth;
    /// Seconds since the last tick on the target.
    float damageTimer = 0.0f;
    /// The next tick's damage.
    float currentDamage = 0.0f;

    void SetIsFire(bool isFire) override { _isFire = isFire; }

    void Start() override;
    void Update() override;
    /// False, with one line each, without a line renderer or a hit effect.
    bool Validate(std::string_view prefix) const override;

    template <class V>
    void Visit(V& v) {
        v("damage", damage);
        v("damageIncrement", damageIncrement);
        v("shootCD", shootCD);
        v("maxDist", maxDist);
        v("lineRenderer", lineRenderer);
        v("hitEffect", hitEffect);
        v("mainTextureLength", mainTextureLength);
        v("noiseTextureLength", noiseTextureLength);
        v("hitOffset", hitOffset);
        v("Effects", Effects);
        v("Hit", Hit);
        v("Length", Length);
        v("_isFire", _isFire);
        v("targetHealth", targetHealth);
        v("damageTimer", damageTimer);
        v("currentDamage", currentDamage);
    }

private:
    void StopFiring();
    /// The beam's far end; its length sets the texture scale of the next frame.
    void ShowBeam(glm::vec3 origin, glm::vec3 end);
    void Burn(Health* health, float dt);
};

}  // namespace game
