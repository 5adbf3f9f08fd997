#pragma once
namespace game {
/// Registers the character components for content.
void RegisterCharacterTypes();
}  // namespace game
