#pragma once
namespace game {
/// Registers the weapon components for content.
void RegisterCombatTypes();
}  // namespace game
