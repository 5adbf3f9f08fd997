#pragma once
/// Registers the death consequences' and ragdolls' content types and systems.

namespace game {

void RegisterDeathTypes();
void RegisterDeathSystems();

}  // namespace game
