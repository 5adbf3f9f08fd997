#pragma once
namespace game {
/// Registers the utilities' content types (the layer table asset).
void RegisterUtilsTypes();
}  // namespace game
