#pragma once
/// Requests of the battle mode.

namespace game {

/// Request entity: switch battle mode on (from shots, melee hits and vehicle weapons).
struct TryStartBattleMode {};

}  // namespace game
