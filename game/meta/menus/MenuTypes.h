#pragma once
namespace game {
/// Registers the lobby, map selection and settings screens for content.
void RegisterMenuTypes();
}  // namespace game
