#pragma once
namespace game {
/// Registers the weapon and vehicle systems under their pipeline rows' names.
void RegisterCombatSystems();
}  // namespace game
