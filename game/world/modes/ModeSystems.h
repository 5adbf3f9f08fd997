#pragma once
namespace game {
/// Registers the mode entries' initialisation systems and the hide-and-seek and interaction
/// systems under their pipeline names.
void RegisterModeSystems();
}  // namespace game
