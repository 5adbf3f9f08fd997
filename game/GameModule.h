#pragma once
namespace game {
/// Registers the game's types and its start-up hook with the engine. Call once before booting.
void InstallGame();
}  // namespace game
