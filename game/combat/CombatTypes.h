#pragma once
namespace game {
/// Registers the weapon, vehicle and life-span components for content.
void RegisterCombatTypes();
}  // namespace game
