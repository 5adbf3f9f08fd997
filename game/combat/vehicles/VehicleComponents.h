#pragma once
/// Marks of the player's vehicle use.

namespace game {

/// Tag on the player's entity while it drives a vehicle: its walking stops (the vehicle moves it).
struct PlayerInVehicle {};

/// Tag on the player's entity while it touches a vehicle's enter zone.
struct PlayerNearVehicle {};

}  // namespace game
