#pragma once
namespace game {
/// Registers every built system of the game under its pipeline row's name (once per process;
/// later calls do nothing). Each feature adds its own Register...Systems call here.
void RegisterGameSystems();
}  // namespace game
