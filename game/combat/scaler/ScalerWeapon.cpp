/*
 * Switches and turns the tool's beam and resizes the objects it reaches. The tool does no casting:
 * it hands the look point to the beam and reads the target back from it. _showRay is shared with
 * the system, which reads it to tell the first frame of an aim from later ones.
 */
#include "game/combat/scaler/ScalerWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace game {

void ScalerWeapon::SetShowRay(bool show) {
    // Stored even with no beam, so an aim with such a tool still costs one use, not one per frame.
    _showRay = show;
    if (SimpleLaser* beam = laser.Get()) beam->GetGameObject()->SetActive(show);
}

engine::GameObject* ScalerWeapon::Target() const {
    const SimpleLaser* beam = laser.Get();
    return beam ? beam->Target() : nullptr;
}

void ScalerWeapon::SetLookPoint(glm::vec3 point) {
    if (SimpleLaser* beam = laser.Get()) beam->GetTransform()->LookAt(point, engine::Vec3::Up());
}

void ScalerWeapon::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<ScalerWeapon>(world, entity);
    if (!laser)
        engine::Log::Error("ScalerWeapon on '" + GetGameObject()->Name() + "' has no beam; it scales nothing");
    SetShowRay(false);
}

bool ScalerWeapon::Validate(const std::string& sPrefix, Mode) {
    const SimpleLaser* beam = laser.Get();
    if (!beam) {
        engine::Log::Error(sPrefix + " ScalerWeapon missing laser");
        return false;
    }
    bool ok = true;
    if (!beam->lineRenderer) {
        engine::Log::Error(sPrefix + " ScalerWeapon's laser missing lineRenderer");
        ok = false;
    }
    if (!beam->hitEffect) {
        engine::Log::Error(sPrefix + " ScalerWeapon's laser missing hitEffect");
        ok = false;
    }
    return ok;
}

void ScalerComponent::Scale(float scaleSpeed, float scaleMin, float scaleMax) {
    if (overrideWeaponSettings) {
        scaleMin = minScale;
        scaleMax = maxScale;
    }
    // Checked after the override, so it covers the pair in use; std::clamp is undefined when the
    // minimum is above the maximum.
    if (scaleMin > scaleMax) {
        if (!_reportedLimits)
            engine::Log::Error("ScalerComponent on '" + GetGameObject()->Name() + "': minimum scale " +
                               std::to_string(scaleMin) + " is above maximum " + std::to_string(scaleMax) +
                               "; it keeps its size");
        _reportedLimits = true;
        return;
    }
    engine::Transform* transform = GetTransform();
    glm::vec3 scale = transform->LocalScale() + glm::vec3(scaleSpeed * engine::Time::DeltaTime());
    // Each axis stops on its own, so proportions can change: (1.9, 1, 1) with a step of 0.5 and a
    // maximum of 2 becomes (2, 1.5, 1.5).
    for (int axis = 0; axis < 3; ++axis) scale[axis] = std::clamp(scale[axis], scaleMin, scaleMax);
    transform->SetLocalScale(scale);
}

}  // namespace game
