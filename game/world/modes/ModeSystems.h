#pragma once
namespace game {
/// Registers the mode entries' initialisation systems under their pipeline names.
void RegisterModeSystems();
}  // namespace game
