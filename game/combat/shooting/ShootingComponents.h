#pragma once
/// One-frame requests and events of aiming and shooting.
#include "engine/content/LayerMask.h"

#include <cstdint>

namespace game {

/// On a player-controlled character in the frame its aim ends.
struct FinishAim {};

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
