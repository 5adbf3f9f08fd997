#pragma once
namespace game {
/// Registers the scene props (escalator, spinning body, ropes) for content.
void RegisterPropTypes();
}  // namespace game
