/*
 * Each update either switches the beam off or rebuilds it: it casts a ray along the object's
 * forward direction, stretches the line to the end point, moves the hit effect there and passes
 * the Health it found to Burn. ShowBeam runs on a hit and on a miss alike and leaves in Length the
 * texture scale that the next update applies. Clearing targetHealth is enough to reset the burn,
 * because the next Health found then counts as new and resets the damage and the timer.
 */
#include "game/combat/vehicleweapons/VehicleWeapon_Laser.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

namespace game {

namespace {

std::vector<engine::ObjRef<engine::ParticleSystem>> ParticlesUnder(const engine::GameObject* object) {
    std::vector<engine::ObjRef<engine::ParticleSystem>> found;
    // Without a hit effect the list stays empty, and the loops over it do nothing.
    if (!object) return found;
    for (engine::ParticleSystem* system : object->GetComponentsInChildren<engine::ParticleSystem>(true))
        found.emplace_back(system);
    return found;
}

}  // namespace

void VehicleWeapon_Laser::Start() {
    Effects = ParticlesUnder(GetGameObject());
    Hit = ParticlesUnder(hitEffect.Get());
}

bool VehicleWeapon_Laser::Validate(std::string_view prefix) const {
    bool ok = true;
    if (!lineRenderer) {
        engine::Log::Error("{} lineRenderer is null", prefix);
        ok = false;
    }
    if (!hitEffect) {
        engine::Log::Error("{} hitEffect is null", prefix);
        ok = false;
    }
    return ok;
}

// Each list holds every system below its object, so each is switched alone (children too would
// restart a child that is playing).
void VehicleWeapon_Laser::StopFiring() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
    for (const auto& effect : Effects)
        if (engine::ParticleSystem* system = effect.Get()) system->Stop(false);
    targetHealth = {};
}

void VehicleWeapon_Laser::Update() {
    if (!_isFire) {
        // Runs on each frame without fire, not just on release, so SetIsFire has nothing to do but
        // set the flag.
        StopFiring();
        return;
    }
    const engine::Transform* self = GetTransform();
    const glm::vec3 origin = self->Position();
    const glm::vec3 forward = self->Forward();
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        line->SetEnabled(true);
        engine::Material* material = line->GetMaterial();
        material->SetTextureScale("_MainTex", glm::vec2(Length.x, Length.y));
        material->SetTextureScale("_Noise", glm::vec2(Length.z, Length.w));
        // The ends are written by index, 0 here and 1 in ShowBeam, so the line must have two
        // points before either is set.
        if (line->PositionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, origin);
    }

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, forward, hit, maxDist, engine::Layers::AllLayers,
                                  engine::QueryTriggerInteraction::Ignore)) {
        const glm::vec3 end = origin + forward * maxDist;
        ShowBeam(origin, end);
        if (engine::GameObject* effect = hitEffect.Get()) effect->GetTransform()->SetPosition(end);
        // A miss stops just the hit effect's systems; those found only under the weapon's own
        // object keep their state.
        for (const auto& effect : Hit)
            if (engine::ParticleSystem* system = effect.Get(); system && system->IsPlaying())
                system->Stop(false);
        targetHealth = {};
        return;
    }

    ShowBeam(origin, hit.Point);
    if (engine::GameObject* effect = hitEffect.Get()) {
        effect->GetTransform()->SetPosition(hit.Point + hit.Normal * hitOffset);
        // The effect sits hitOffset along the normal and looks at the point one unit along it, so
        // it faces away from the surface while hitOffset is below 1.
        effect->GetTransform()->LookAt(hit.Point + hit.Normal);
    }
    for (const auto& effect : Effects)
        if (engine::ParticleSystem* system = effect.Get(); system && !system->IsPlaying())
            system->Play(false);
    const engine::Collider* collider = hit.GetCollider();
    Burn(collider ? Helper::GetComponentInParentRecursive<Health>(collider->GetGameObject()) : nullptr,
         engine::Time::DeltaTime());
}

void VehicleWeapon_Laser::ShowBeam(glm::vec3 origin, glm::vec3 end) {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPosition(1, end);
    const float distance = glm::distance(origin, end);
    // Scaling by distance keeps the pattern's size constant: at 1 repeat per metre, a 20 m beam
    // gets a scale of 20.
    Length.x = mainTextureLength * distance;
    Length.z = noiseTextureLength * distance;
}

void VehicleWeapon_Laser::Burn(Health* health, float dt) {
    if (!health) return;  // a wall between two sweeps over the same target keeps the ramp
    if (health != targetHealth.Get()) {
        targetHealth = engine::ObjRef<Health>(health);
        currentDamage = damage;
        damageTimer = 0.0f;
        // First contact only arms the burn; the first tick comes once shootCD has built up on
        // later frames.
        return;
    }
    damageTimer += dt;
    // At most one tick falls in a frame. With shootCD 0.1 and frames of 0.04 s the timer reads
    // 0.04, 0.08, 0.12, so the third frame ticks.
    if (damageTimer < shootCD) return;
    // The leftover past shootCD is dropped: ticks follow the frames, not an exact beat.
    damageTimer = 0.0f;
    const auto& shared = Facade::SharedData;
    if (health->IsEcsInited && shared && shared->World && shared->World->IsAlive())
        EcsFactory::CreateDamageComponent(health->EcsEntity(), *shared->World, currentDamage,
                                          DamageReason::Vehicle);
    // With the default values the ticks are 1.0, 1.2, 1.4 and so on, with no upper limit while the
    // target stays the same.
    currentDamage += damageIncrement;
}

}  // namespace game
