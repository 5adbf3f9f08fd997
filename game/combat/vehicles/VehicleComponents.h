#pragma once
/// Marks of the player's vehicle use.

namespace game {

/// Tag on the driver's entity while it drives a vehicle: its walking stops (the vehicle moves it).
struct PlayerInVehicle {};

/// Tag on a vehicle's entity while it is driven.
struct PlayerInside {};

/// Tag on a vehicle's entity while the driver touches the vehicle's enter zone.
struct PlayerNearVehicle {};

}  // namespace game
