#pragma once
/// A shootable weapon that loads `m_ProjectilesCount` pellets at once and fires them in a
/// horizontal fan, `m_ProjectileBetweenAngle` degrees apart and symmetric about the aim.
#include "engine/kit/ShootableWeapon.h"

#include <vector>

namespace game {

class Shotgun : public engine::ShootableWeapon {
public:
    int m_ProjectilesCount = 1;
    float m_ProjectileBetweenAngle = 0.0f;  ///< degrees

    template <class V>
    void Visit(V& v) {
        VisitBase<engine::ShootableWeapon>(v, *this);
        v("m_ProjectilesCount", m_ProjectilesCount);
        v("m_ProjectileBetweenAngle", m_ProjectileBetweenAngle);
    }

    /// The loaded pellets and their projectile interfaces, index by index; one velocity each.
    std::vector<engine::ObjRef<engine::GameObject>> ProjectileInstances;
    std::vector<engine::ObjRef<engine::AKitProjectile>> I_Projectiles;
    std::vector<glm::vec3> Velocities;

    void EquipProjectile() override;
    void ReleaseProjectile() override;
    void DestroyProjectileInstance() override;

    /// One velocity per loaded pellet: the fan about the aim, lifted by the aim angle when set,
    /// times the power.
    void CalculateVelocities();
    /// `count` horizontal unit directions `betweenAngle` degrees apart, symmetric about the
    /// centre's heading; fewer than two: the centre alone, unchanged.
    static std::vector<glm::vec3> GetConeProjectileDirections(glm::vec3 centerDirection, int bulletsCount,
                                                              float betweenBulletsAngle);
};

}  // namespace game
