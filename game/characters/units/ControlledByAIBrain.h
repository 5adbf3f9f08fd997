#pragma once
/// Tag of a computer-controlled unit's entity: its brain drives it. Its brain reference joins
/// with the AI brains; until then the tag alone says that the unit is not the player.

namespace game {

struct ControlledByAIBrain {};

}  // namespace game
