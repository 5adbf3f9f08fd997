#pragma once
/// Registration of the AI units' content types and of their systems under their pipeline rows.

namespace game {

void RegisterUnitTypes();
void RegisterUnitSystems();

}  // namespace game
