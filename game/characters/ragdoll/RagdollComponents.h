#pragma once
/// Tags of the ragdoll state.

namespace game {

/// On a character whose ragdoll was knocked down, until it can animate again.
struct ActiveRagdollTag {};

/// The ragdoll may animate again; consumed by the unit ragdoll step of the same frame.
struct StopRagdollTag {};

/// Keep the ragdoll down this frame (a limb is held).
struct LockExitRagdoll {};

}  // namespace game
