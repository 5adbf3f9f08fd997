#pragma once
/// Registers the hazards' and the small scene objects' components and systems.

namespace game {

void RegisterHazardTypes();
void RegisterHazardSystems();

}  // namespace game
