#pragma once
/// Events of the hide-and-seek room exits.

namespace game {

/// Event-bus singleton without data: the player entered an exit this frame.
struct EnterRoomExitEvent {};

}  // namespace game
