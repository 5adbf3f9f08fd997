#pragma once
/// Registration of the content catalogue: its content types, its system, and the catalogue the
/// sandbox screen reads.

namespace game {

void RegisterCatalogueTypes();
void RegisterCatalogueSystems();

}  // namespace game
