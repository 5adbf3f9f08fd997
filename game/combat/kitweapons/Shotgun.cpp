/*
 * Loads several pellets at once and launches them as a fan. ProjectileInstances and I_Projectiles
 * are filled and cleared together, and Velocities is computed just before launch, so one index
 * stands for the same pellet in all three.
 */
#include "game/combat/kitweapons/Shotgun.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Shotgun::EquipProjectile() {
    // Pellets still loaded block a new load, so a repeated call adds none.
    if (!HasAmmunition() || !ProjectileInstances.empty()) return;
    glm::vec3 position;
    glm::quat rotation;
    LoadPose(position, rotation);
    const engine::GameObject* source = ProjectileTemplate();
    if (!source) {
        engine::Log::Error("Shotgun: projectile is missing or not a template");
        return;
    }
    for (int i = 0; i < m_ProjectilesCount; ++i) {
        engine::AKitProjectile* pellet = LoadOne(*source, position, rotation);
        if (!pellet) continue;  // both lists skip it, so they stay index by index
        ProjectileInstances.emplace_back(pellet->GetGameObject());
        I_Projectiles.emplace_back(pellet);
    }
}

void Shotgun::ReleaseProjectile() {
    if (!BeginRelease()) return;
    if (ProjectileInstances.empty()) return;

    // Must come before the lists are cleared, as it counts the loaded pellets. A pellet destroyed
    // since loading is skipped below but keeps its index, so the others keep their angles.
    CalculateVelocities();
    for (size_t i = 0; i < ProjectileInstances.size(); ++i) {
        engine::GameObject* pellet = ProjectileInstances[i].Get();
        engine::AKitProjectile* api = I_Projectiles[i].Get();
        if (pellet && api) Launch(*pellet, *api, Velocities[i]);
    }
    ProjectileInstances.clear();
    I_Projectiles.clear();
    FinishRelease();
}

void Shotgun::DestroyProjectileInstance() {
    for (const engine::ObjRef<engine::GameObject>& pellet : ProjectileInstances) {
        engine::Log::Debug("[Destroy Projectile Instance]");
        if (engine::GameObject* object = pellet.Get()) Destroy(object);
    }
    ProjectileInstances.clear();
    I_Projectiles.clear();
    projectileInstance.Reset();
    projectileInterface.Reset();
}

void Shotgun::CalculateVelocities() {
    Velocities.clear();
    const int count = static_cast<int>(ProjectileInstances.size());
    if (count == 0) return;
    // The count is that of the loaded pellets, not m_ProjectilesCount, so the fan stays centred
    // when some failed to load.
    for (const glm::vec3& direction : GetConeProjectileDirections(AimDirection(), count, m_ProjectileBetweenAngle))
        Velocities.push_back(LiftByAimAngle(direction) * power);
}

std::vector<glm::vec3> Shotgun::GetConeProjectileDirections(glm::vec3 centerDirection, int bulletsCount,
                                                            float betweenBulletsAngle) {
    // A single pellet keeps the given direction as it is; with more, each direction is flattened
    // to y = 0 and normalised.
    if (bulletsCount < 2) return {centerDirection};
    std::vector<glm::vec3> directions;
    directions.reserve(bulletsCount);
    // Centres the fan: 5 pellets 10 degrees apart run from -20 to 20, while 4 run from -15 to 15
    // with none on the centre line.
    const float start = -betweenBulletsAngle * float(bulletsCount - 1) / 2.0f;
    for (int i = 0; i < bulletsCount; ++i) {
        const float yaw = start + float(i) * betweenBulletsAngle;
        glm::vec3 turned = glm::angleAxis(glm::radians(yaw), engine::Vec3::Up()) * centerDirection;
        turned.y = 0.0f;
        const float length = glm::length(turned);
        directions.push_back(length > 1e-5f ? turned / length : glm::vec3(0.0f));
    }
    return directions;
}

}  // namespace game
