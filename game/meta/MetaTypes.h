#pragma once
namespace game {
/// Registers the meta-game's screens and components for content.
void RegisterMetaTypes();
}  // namespace game
