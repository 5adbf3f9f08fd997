#pragma once
/// Opt-outs from death consequences, set on an entity by whoever destroys it in a special way (a
/// black hole, a projectile impact, the meat grinder) and read by the death systems.

namespace game {

/// No death explosion.
struct DieWithoutDamage {};
/// No death effect and no death sound.
struct DieWithoutEffect {};
/// No death ragdoll.
struct DieWithoutRagdoll {};
/// No breaking into fragments.
struct DieWithoutRayFire {};

}  // namespace game
