#pragma once
namespace game {
/// Registers the character systems under their pipeline rows' names.
void RegisterCharacterSystems();
}  // namespace game
