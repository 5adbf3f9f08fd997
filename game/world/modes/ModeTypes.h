#pragma once
namespace game {
/// Registers the mode entries and their scene data for content.
void RegisterModeTypes();
}  // namespace game
