#pragma once
/// Events of the interaction objects.

namespace game {

/// Event-bus singleton without data: an interaction object was finished this frame.
struct FinishInteractionObjectEvent {};

}  // namespace game
