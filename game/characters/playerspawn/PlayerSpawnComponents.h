#pragma once
/// One-frame markers of the player's spawn.

namespace game {

/// Event-bus singleton without data: spawn the player now (cleared at the end of the frame).
struct SpawnPlayerEvent {};

/// Tag on the player's entity in the frame it was spawned.
struct WasPlayerSpawn {};

}  // namespace game
