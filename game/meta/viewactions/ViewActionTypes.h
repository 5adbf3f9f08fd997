#pragma once
/// Registers the view actions' content types.

namespace game {

void RegisterViewActionTypes();

}  // namespace game
