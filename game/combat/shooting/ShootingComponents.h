#pragma once
/// The aim state, the aimed shot, and the one-frame requests and events of aiming and shooting.
#include "engine/content/LayerMask.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace game {

/// On a player-controlled character while the weapon-aim joystick is held.
struct AimComponent {};

/// On a player-controlled character in the frame its aim ends.
struct FinishAim {};

/// On the held weapon's entity: the shot as last aimed. Kept after the aim ends, so a shot fired
/// on release uses the last aimed frame's values.
struct ProjectileTrajectory {
    glm::vec3 StartPosition{0.0f};
    glm::vec3 StartVelocity{0.0f};  ///< units per second
    glm::vec3 Gravity{0.0f};        ///< units per second squared
    float LifeTime = 0.0f;          ///< seconds

    template <class V>
    void Visit(V& v) {
        v("StartPosition", StartPosition);
        v("StartVelocity", StartVelocity);
        v("Gravity", Gravity);
        v("LifeTime", LifeTime);
    }
};

/// On a weapon's entity: a paid shot waits for the weapon's attack animation event.
struct WaitWeaponAttackEvent {};

/// On a shootable weapon's entity: fire one shot.
struct SpawnProjectile {};

/// On a weapon's entity: its attack animation reached the hit moment.
struct WeaponAttackAnimationEvent {};

/// On the held shootable's entity: draw the aim preview this frame.
struct DrawProjectileTrajectory {
    int32_t ProjectilesCount = 0;
    float BetweenProjectilesAngle = 0.0f;
    float DamageRadius = 0.0f;
    engine::LayerMask RayCastLayerMask;

    template <class V>
    void Visit(V& v) {
        v("ProjectilesCount", ProjectilesCount);
        v("BetweenProjectilesAngle", BetweenProjectilesAngle);
        v("DamageRadius", DamageRadius);
        v("RayCastLayerMask", RayCastLayerMask);
    }
};

}  // namespace game
