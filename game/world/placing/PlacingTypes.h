#pragma once
/// Registration of the placing tool's components.

namespace game {

void RegisterPlacingTypes();

}  // namespace game
