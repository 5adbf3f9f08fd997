#pragma once
namespace game {
/// Registers the collector and the collision markers for content.
void RegisterCollisionTypes();
/// Registers the collision systems under their pipeline rows' names.
void RegisterCollisionSystems();
}  // namespace game
