#pragma once
namespace game {
/// Registers the application frame's content types (settings assets, scene components).
void RegisterFrameTypes();
}  // namespace game
