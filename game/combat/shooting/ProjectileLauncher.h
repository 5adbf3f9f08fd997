#pragma once
/// Launches the projectiles of one shot of a shootable weapon along a trajectory: each one a new
/// entity with the weapon's projectile template, its Projectile and ProjectilePhysicsMovement
/// records, its launch velocity and spin, and its life time.
#include "engine/ecs/EcsWorld.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"

#include <vector>

namespace game {

class ProjectileLauncher {
public:
    /// The entities of the launched projectiles, in launch order (none for a count of 0 or less, or
    /// without a projectile template, which is one error line).
    static std::vector<int> Launch(engine::EcsWorld& world, Shootable& shootable,
                                   const ProjectileTrajectory& trajectory);
    /// A launched projectile's life: the trajectory's, or, while the weapon holds a charge with a
    /// life of its own, what is left of its fuse (at least 0.1 s).
    static float LaunchLifeTime(engine::EcsWorld& world, const Shootable& shootable,
                                const ProjectileTrajectory& trajectory);
};

}  // namespace game
