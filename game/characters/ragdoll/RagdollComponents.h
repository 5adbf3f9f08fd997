#pragma once
/// One-frame tags of the ragdoll state.

namespace game {

/// The ragdoll may animate again; consumed by the unit ragdoll step of the same frame.
struct StopRagdollTag {};

/// Keep the ragdoll down this frame (a limb is held).
struct LockExitRagdoll {};

}  // namespace game
